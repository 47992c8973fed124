// A WAD the size of DOOM II's, built in memory for the remap benchmark: sprites, patches and
// flats in their namespaces, screen and menu graphics by name, maps, sounds and music.
#pragma once

#include <cstdint>
#include <vector>

namespace tintmill::bench {

std::vector<std::uint8_t> DoomSizedWad();

}  // namespace tintmill::bench
