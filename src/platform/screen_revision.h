// Counts every change of what the screen shows. The parts that hold shown state (the VGA,
// the mouse driver's pointer) move it where they write; backends present when it moves.
#pragma once

#include <cstdint>

namespace tintmill::platform {

class ScreenRevision {
 public:
  void Touch() { ++count_; }
  std::uint64_t Count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace tintmill::platform
