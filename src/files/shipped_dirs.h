// Where the shipped data files may be, for both programs.
#pragma once

#include <filesystem>
#include <vector>

namespace tintmill {

// In this order: share/tintmill beside the running program's folder (bin/ or games/ under
// the prefix it was installed to, wherever that is), the folder this build installs them
// to, and the source tree's data/ for a build that was never installed.
std::vector<std::filesystem::path> ShippedDataDirs();

}  // namespace tintmill
