// Where the 4:3 screen sits in a window of any size, and the way back from window
// coordinates to the mouse driver's 640 x 200 virtual screen.
#pragma once

#include <algorithm>

namespace tintmill::platform {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 box centred in the window.
inline Box Letterbox(int windowWidth, int windowHeight) {
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  Box box;
  if (static_cast<long>(windowWidth) * 3 > static_cast<long>(windowHeight) * 4) {
    box.h = windowHeight;
    box.w = std::max(1, windowHeight * 4 / 3);
  } else {
    box.w = windowWidth;
    box.h = std::max(1, windowWidth * 3 / 4);
  }
  box.x = (windowWidth - box.w) / 2;
  box.y = (windowHeight - box.h) / 2;
  return box;
}

// A window position (pixels, as mouse events give it) in driver units, held to the
// virtual screen when the pointer is over the bars.
inline void WindowToDriver(const Box& box, int windowX, int windowY, int& driverX, int& driverY) {
  driverX = std::clamp(static_cast<int>(static_cast<long>(windowX - box.x) * 640 / box.w), 0, 639);
  driverY = std::clamp(static_cast<int>(static_cast<long>(windowY - box.y) * 200 / box.h), 0, 199);
  if (windowX < box.x) driverX = 0;
  if (windowY < box.y) driverY = 0;
}

}  // namespace tintmill::platform
