/*
 * Lists the candidate data folders in order of preference, without testing that they exist.
 */
#include "files/shipped_dirs.h"

#include <system_error>

namespace tintmill {

std::vector<std::filesystem::path> ShippedDataDirs() {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // A program at /opt/t/bin/tintmill gives /opt/t/share/tintmill; an unreadable link just drops
  // this candidate.
  if (!error) dirs.push_back(program.parent_path().parent_path() / "share" / "tintmill");
  dirs.emplace_back(TINTMILL_DATA_INSTALL_DIR);
#ifdef TINTMILL_SOURCE_DATA_DIR
  dirs.emplace_back(TINTMILL_SOURCE_DATA_DIR);
#endif
  return dirs;
}

}  // namespace tintmill
