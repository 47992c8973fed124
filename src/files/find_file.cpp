/*
 * Looks for a file by name, first exactly as spelled and then by scanning the directory with both
 * names in upper case. A directory that cannot be opened gives nothing.
 */
#include "files/find_file.h"

#include <string>
#include <system_error>

#include "formats/upper_case.h"

namespace tintmill {

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& directory, std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exact = directory / std::string(name);
  if (fs::is_regular_file(exact, error)) return exact;

  const std::string wanted = Upper(name);
  std::optional<fs::path> found;
  fs::directory_iterator it(directory, error);
  if (error) return std::nullopt;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::path& candidate = it->path();
    if (Upper(candidate.filename().string()) != wanted) continue;
    if (!fs::is_regular_file(candidate, error)) continue;
    // Directory order is unspecified, so the smallest name is kept: TINTMILL.DAT wins over
    // tintmill.dat, because capitals sort first.
    if (!found || candidate.filename() < found->filename()) found = candidate;
  }
  return found;
}

}  // namespace tintmill
