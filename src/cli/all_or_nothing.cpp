/*
 * Writes a group of files with a way back if one of them fails. A first pass checks each target
 * and keeps its old bytes in memory; only when all have passed does the second pass call the Write
 * functions. The first failure there sends the files already written through Restore.
 */
#include "cli/all_or_nothing.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;


// Why the file cannot be written, or nothing.
std::optional<std::string> CannotWrite(const fs::path& path) {
  std::error_code error;
  // A bare file name has an empty parent path, which means the current folder.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (!fs::is_directory(folder, error)) return "No such directory";
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "Is a directory";
    if (!fs::is_regular_file(status)) return "Not a regular file";
    if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  }
  // Needed even when the file itself is writable, because a safe write creates a temporary file in
  // the folder and renames it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

// Tells an empty file from an absent one: both have no bytes, but only the absent one is removed
// on the way back.
struct Previous {
  bool existed = false;
  std::vector<std::uint8_t> bytes;
};

// Nothing means an existing file could not be read; a missing file is a normal result with existed
// false.
std::optional<Previous> ReadPrevious(const fs::path& path) {
  Previous previous;
  std::error_code error;
  if (!fs::exists(path, error)) return previous;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  previous.existed = true;
  previous.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return previous;
}

void Restore(const fs::path& path, const Previous& previous) {
  std::error_code error;
  if (previous.existed) {
    // Best effort: the failure being reported is the one that matters.
    (void)WriteFileSafely(path, previous.bytes);
  } else {
    fs::remove(path, error);
  }
}

}  // namespace

Result WriteAllOrNothing(const std::vector<PlannedFile>& files) {
  std::vector<Previous> previous;
  for (const PlannedFile& file : files) {
    if (auto reason = CannotWrite(file.Path)) return Failure{file.Path.string() + ": " + *reason};
    auto old = ReadPrevious(file.Path);
    if (!old) return Failure{file.Path.string() + ": cannot read the existing file"};
    previous.push_back(std::move(*old));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Result written = files[i].Write();
    if (!written.ok()) {
      // Starts at i - 1, so a failure at i = 2 restores files 1 and 0. File i is left out because
      // its own safe write must not have replaced it.
      for (std::size_t j = i; j-- > 0;) Restore(files[j].Path, previous[j]);
      return Failure{files[i].Path.string() + ": " + written.error()};
    }
  }
  return {};
}

}  // namespace tintmill::cli
