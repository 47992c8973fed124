// Fullbright entries: colours that glow, so every fade map leaves them as they are.
#pragma once

#include <span>

#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill {

// Entry c of each map becomes c for every c in fullbright.
void KeepFullbright(std::span<ColourMap> maps, const EntrySet& fullbright);

// The same for maps 0..31 of a 34-map table held as bytes (an extra colour map's lump).
void KeepFullbright(std::span<std::uint8_t> table, const EntrySet& fullbright);

// Colour maps 0 to 31 of COLORMAP, the light levels; not the invulnerability map nor map 33.
inline std::span<ColourMap> FadeMapsOf(Workspace& ws) { return std::span<ColourMap>(ws.ColourMaps.data(), 32); }

}  // namespace tintmill
