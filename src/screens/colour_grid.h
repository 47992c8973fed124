// The grid of 256 colour squares shared by the picker and the table viewer: 32 columns x 8
// rows, square (x, y) the 9 x 9 box from (10x, 10y) to (10x + 8, 10y + 8) standing for
// colour index 8x + y (indices run down each column). It covers (0, 0) to (318, 78).
#pragma once

#include <optional>

#include "platform/machine.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr int kGridColumns = 32;
inline constexpr int kGridRows = 8;
inline constexpr int kGridPitch = 10;  // pixels from one square to the next
inline constexpr int kGridSquare = 9;  // pixels a side

// Draws every square in its own index, or, given a colour map, in the index the map gives it.
void DrawColourGrid(platform::Machine& machine, const ColourMap* map = nullptr);

// The index under the mouse (driver coordinates: x 0 to 639, two units a pixel column;
// y 0 to 199), or nothing below the grid's rows. The gaps between squares count for the
// square to their left or above.
std::optional<int> GridIndexAt(int mouseX, int mouseY);

}  // namespace tintmill
