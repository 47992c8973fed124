#include "screens/colour_grid.h"

#include <algorithm>

namespace tintmill {

void DrawColourGrid(platform::Machine& machine, const ColourMap* map) {
  for (int x = 0; x < kGridColumns; ++x) {
    for (int y = 0; y < kGridRows; ++y) {
      const int index = kGridRows * x + y;
      const auto colour = static_cast<std::uint8_t>(map ? (*map)[index] : index);
      machine.Video().FillBox(kGridPitch * x, kGridPitch * y, kGridPitch * x + kGridSquare - 1,
                              kGridPitch * y + kGridSquare - 1, colour);
    }
  }
}

std::optional<int> GridIndexAt(int mouseX, int mouseY) {
  if (mouseY >= kGridRows * kGridPitch) return std::nullopt;
  // The driver keeps its coordinates on the screen; the clamp only keeps the index a colour.
  const int pixelColumn = std::clamp(mouseX, 0, 2 * platform::kScreenWidth - 1) / 2;
  const int row = std::max(mouseY, 0) / kGridPitch;
  return row + kGridRows * (pixelColumn / kGridPitch);
}

}  // namespace tintmill
