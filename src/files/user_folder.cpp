#include "files/user_folder.h"

#include <cerrno>
#include <system_error>

#include "files/data_file.h"
#include "files/find_file.h"
#include "files/message_text.h"
#include "files/read_bytes.h"
#include "files/safe_write.h"
#include "files/startup.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;

// No shipped file is near this size; a larger one is not the program's.
constexpr std::size_t kLargestShippedFile = 1 << 20;

}  // namespace

fs::path UserDataFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "tintmill";
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "tintmill";
  return {};
}

fs::path ShippedFolder(const std::vector<fs::path>& shippedDirs) {
  for (const fs::path& dir : shippedDirs) {
    if (!dir.empty() && FindFile(dir, kDataFileName)) return dir;
  }
  return {};
}

Expected<std::vector<std::string>> SetUpUserFolder(const fs::path& folder, const fs::path& shipped) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    // A link as the folder's own name is named for what it is; else the system's reason
    // (a loop of links on the way, a name too long) is.
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(folder, linkError))) {
      const bool leads = fs::exists(fs::status(folder, linkError));
      if (!leads && linkError.value() == ELOOP)
        return Failure{EscapedPath(folder) + ": a symbolic link in a loop of links"};
      if (!leads && linkError.value() == ENOENT)
        return Failure{EscapedPath(folder) + ": a symbolic link to a folder that does not exist"};
    }
    return Failure{EscapedPath(folder) + ": " + error.message()};
  }
  if (!fs::is_directory(folder, error)) return Failure{EscapedPath(folder) + ": Not a directory"};

  std::vector<std::string> copied;
  if (shipped.empty()) return copied;
  // Every copy read first, then written as one set: a failure (a full disk, say) leaves the
  // folder as it was, never with some of the files.
  std::vector<PlannedFile> copies;
  for (const char* name : {kDataFileName, kIntroFileName, kHelpFileName, kPictureFileName}) {
    if (FindFile(folder, name)) continue;
    const auto source = FindFile(shipped, name);
    if (!source) continue;
    auto bytes = ReadFileHead(*source, kLargestShippedFile);
    if (!bytes.ok()) return Failure{EscapedPath(*source) + ": " + bytes.error()};
    copies.push_back({folder / name, std::move(*bytes), {}, /*CreateOnly=*/true});
    copied.emplace_back(name);
  }
  if (copies.empty()) return copied;
  const Result written = WriteAllOrNothing(copies);
  if (!written.ok()) return Failure{written.error()};
  return copied;
}

}  // namespace tintmill
