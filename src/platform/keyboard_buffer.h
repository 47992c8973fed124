// The BIOS keyboard buffer: keys as INKEY-style strings (one character, or character 0
// and a scan code for an extended key), filled by the backend, emptied by the program.
#pragma once

#include <deque>
#include <string>

namespace tintmill::platform {

class KeyboardBuffer {
 public:
  // A repeat is the keyboard's auto-repeat of a held key: after a mode set the repeats of
  // a key held across it are dropped (and those still waiting in the buffer), until a key
  // is pressed afresh. An empty key is ignored.
  void Push(std::string key, bool repeat = false);
  bool Waiting() const { return !keys_.empty(); }
  // The next key, "" when none is waiting.
  std::string Take();
  // A mode set: the held key's repeats stop reaching the program.
  void ScreenChanged();

 private:
  struct BufferedKey {
    std::string key;
    bool repeat = false;
  };
  std::deque<BufferedKey> keys_;
  bool dropRepeats_ = false;  // a key held across the last mode set repeats: not taken
};

}  // namespace tintmill::platform
