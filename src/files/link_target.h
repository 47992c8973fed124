// Where writing a name lands: the name itself, or the file its symbolic links lead to.
#pragma once

#include <filesystem>

namespace tintmill {

struct LinkTarget {
  int error = 0;               // errno when the links cannot be followed (a loop: ELOOP)
  std::filesystem::path path;  // when no error: the name to create or replace
  bool exists = false;         // whether something of that name exists now
};

// Follows `path` through its symbolic links, a dangling last link included, as opening
// it with O_CREAT would. A relative link is taken from the folder of the link; the result
// stays relative when `path` and the links are, so it works below any depth of folders.
LinkTarget FollowLinks(const std::filesystem::path& path);

}  // namespace tintmill
