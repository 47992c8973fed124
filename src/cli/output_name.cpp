/*
 * Sorts paths into kinds by the file name's last extension, through one lower-casing helper that
 * both tests share.
 */
#include "cli/output_name.h"

#include <algorithm>
#include <cctype>

namespace tintmill::cli {

std::string OutputExtension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // "." and ".." hold a dot but no extension. A name ending in a dot, such as "mod.", gives ".".
  if (dot == std::string::npos || name == "." || name == "..") return {};
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool IsPk3Name(const std::filesystem::path& path) {
  const std::string extension = OutputExtension(path);
  return extension == ".pk3" || extension == ".zip";
}

bool IsModName(const std::filesystem::path& path) { return IsPk3Name(path) || OutputExtension(path) == ".wad"; }

}  // namespace tintmill::cli
