// Where the tests find the data file the program ships.
#pragma once

#include <filesystem>

namespace tintmill::test {

inline std::filesystem::path ShippedDataFile() {
  return std::filesystem::path(TINTMILL_SOURCE_DATA_DIR) / "tintmill.dat";
}

}  // namespace tintmill::test
