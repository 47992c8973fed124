/*
 * Appends lumps in a fixed order from one seeded generator, then has BuildPwad turn the list into
 * the archive's bytes. Picture lays out column-based graphics with random pixels, and Noise fills
 * the lumps that get no inner structure. Both draw from the same generator, so adding, resizing or
 * reordering a lump changes the random data of those after it. RemapAgrees in rebuild_bench.cpp
 * expects 2041 pictures and 150 flats, so the loop counts here and those numbers must change
 * together.
 */
#include "doom_sized_wad.h"

#include <random>
#include <string>

#include "formats/pwad.h"

namespace tintmill::bench {
namespace {

void Put16(std::vector<std::uint8_t>& b, int value) {
  b.push_back(static_cast<std::uint8_t>(value));
  b.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A picture whose columns each hold `posts` posts of `length` pixels.
std::vector<std::uint8_t> Picture(int width, int posts, int length, std::mt19937& random) {
  std::vector<std::uint8_t> b;
  Put16(b, width);
  // Each post is followed by two transparent rows: 2 posts of 7 pixels give a height of 18, with
  // posts starting at rows 0 and 9.
  Put16(b, posts * (length + 2));
  Put16(b, width / 2);
  Put16(b, posts * length);
  b.resize(8 + 4 * static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // Taken before the column's bytes are appended, since the size so far is its offset: at width
    // 100, column 0 starts at 8 + 400 = 408.
    const std::size_t at = b.size();
    for (int k = 0; k < 4; ++k) b[8 + 4 * x + k] = static_cast<std::uint8_t>(at >> (8 * k));
    for (int p = 0; p < posts; ++p) {
      // The start row has one byte and 0xFF ends a column, so p * (length + 2) must stay below
      // 255.
      b.push_back(static_cast<std::uint8_t>(p * (length + 2)));
      b.push_back(static_cast<std::uint8_t>(length));
      b.push_back(0);
      for (int y = 0; y < length; ++y) b.push_back(static_cast<std::uint8_t>(random()));
      b.push_back(0);
    }
    b.push_back(0xFF);
  }
  return b;
}

std::vector<std::uint8_t> Noise(std::size_t size, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

std::vector<std::uint8_t> DoomSizedWad() {
  std::mt19937 random(1994);
  std::vector<Lump> lumps;
  lumps.push_back({"PLAYPAL", Noise(10752, random)});
  lumps.push_back({"COLORMAP", Noise(8704, random)});
  lumps.push_back({"TITLEPIC", Picture(320, 1, 200, random)});
  for (int m = 0; m < 60; ++m) lumps.push_back({Numbered("M_OPT", m), Picture(100, 2, 7, random)});
  for (int s = 0; s < 100; ++s) lumps.push_back({Numbered("STFST", s), Picture(24, 2, 14, random)});
  for (int map = 1; map <= 32; ++map) {
    lumps.push_back({Numbered("MAP", 10 + map), {}});
    for (const char* part :
         {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"})
      lumps.push_back({part, Noise(8000 + random() % 16000, random)});
  }
  for (int s = 0; s < 300; ++s) lumps.push_back({Numbered("DSSND", s), Noise(4000 + random() % 12000, random)});
  for (int s = 0; s < 35; ++s) lumps.push_back({Numbered("D_MUS", s), Noise(20000 + random() % 20000, random)});
  lumps.push_back({"S_START", {}});
  for (int s = 0; s < 1400; ++s) lumps.push_back({Numbered("SPR", s), Picture(40 + s % 30, 2, 20 + s % 30, random)});
  lumps.push_back({"S_END", {}});
  lumps.push_back({"P_START", {}});
  for (int p = 0; p < 480; ++p) lumps.push_back({Numbered("WALL", p), Picture(64, 1, 128, random)});
  lumps.push_back({"P_END", {}});
  lumps.push_back({"F_START", {}});
  for (int f = 0; f < 150; ++f) lumps.push_back({Numbered("FLAT", f), Noise(4096, random)});
  lumps.push_back({"F_END", {}});
  return BuildPwad(lumps, "");
}

}  // namespace tintmill::bench
