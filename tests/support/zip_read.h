// A zip archive read back by libzip, a reader independent of the program's own, for tests
// of what the program packs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintmill::test {

struct ZipEntry {
  std::string path;
  std::vector<std::uint8_t> data;
  std::uint16_t method = 8;  // ZIP_CM_DEFLATE; 0 is ZIP_CM_STORE
};

struct ZipContents {
  std::vector<ZipEntry> entries;  // in directory order, unpacked
  std::string comment;
};

// Opened with libzip's consistency checks; an archive it refuses, or an entry it cannot
// read whole, fails the test.
ZipContents UnpackZip(const std::vector<std::uint8_t>& bytes);

}  // namespace tintmill::test
