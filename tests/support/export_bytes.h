// The program's export of a workspace, assembled here from the patch WAD format and the
// lump layout DOOM reads, without the program's writer: the expectation for tests of the
// export paths. Header "PWAD", 2 lumps and the directory's offset; PLAYPAL (14 palettes of
// 256 RGB colours) and COLORMAP (34 maps of 256 indices), each followed by the trailer; then
// the two directory entries (offset, size including the trailer, name padded to 8).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/program_title.h"
#include "workspace/workspace.h"

namespace tintmill::test {

inline std::vector<std::uint8_t> ExportBytes(const Workspace& ws) {
  const std::string trailer = "This lump was created by " + std::string(ProgramTitle);
  std::vector<std::uint8_t> b;
  auto put32 = [&b](std::size_t value) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto text = [&b](const std::string& s) { b.insert(b.end(), s.begin(), s.end()); };
  const std::size_t playpal = 14 * 256 * 3 + trailer.size();
  const std::size_t colormap = 34 * 256 + trailer.size();
  text("PWAD");
  put32(2);
  put32(12 + playpal + colormap);
  for (const auto& palette : ws.PalTable)
    for (const Rgb& colour : palette) b.insert(b.end(), colour.begin(), colour.end());
  text(trailer);
  for (const auto& map : ws.ColourMaps) b.insert(b.end(), map.begin(), map.end());
  text(trailer);
  put32(12);
  put32(playpal);
  text(std::string("PLAYPAL\0", 8));
  put32(12 + playpal);
  put32(colormap);
  text("COLORMAP");
  return b;
}

}  // namespace tintmill::test
