// A test's own folder holding data/tintmill.dat, a data file of random tables (seeded).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/temp_dir.h"

namespace tintmill::test {

class DataFolderTest : public ::testing::Test {
 protected:
  explicit DataFolderTest(std::uint32_t seed = 5);

  std::filesystem::path DataDir() const { return dir / "data"; }

  TempDir dir;
};

}  // namespace tintmill::test
