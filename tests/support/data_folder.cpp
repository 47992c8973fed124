/*
 * Fills the test's folder before its body runs, making data/ first because WriteBytes creates no
 * directories.
 */
#include "support/data_folder.h"

#include "support/sample_files.h"

namespace tintmill::test {

DataFolderTest::DataFolderTest(std::uint32_t seed) {
  std::filesystem::create_directory(DataDir());
  WriteBytes(DataDir() / "tintmill.dat", testing::DataFileBytes(seed));
}

}  // namespace tintmill::test
