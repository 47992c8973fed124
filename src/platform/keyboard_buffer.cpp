#include "platform/keyboard_buffer.h"

#include <utility>

namespace tintmill::platform {

std::string KeyboardBuffer::Take() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

void KeyboardBuffer::Push(std::string key, bool repeat) {
  if (key.empty()) return;
  // A keyboard repeats only the key pressed last: a fresh press ends the held one's repeats.
  if (!repeat) dropRepeats_ = false;
  if (repeat && dropRepeats_) return;
  keys_.push_back({std::move(key), repeat});
}

void KeyboardBuffer::ScreenChanged() {
  std::erase_if(keys_, [](const BufferedKey& k) { return k.repeat; });
  dropRepeats_ = true;
}

}  // namespace tintmill::platform
