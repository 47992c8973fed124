/*
 * Resolves a path one link at a time with lstat and readlink until it meets something that is not
 * a link or a name that does not exist, so a dangling link yields the name it points to.
 */
#include "files/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tintmill {

LinkTarget FollowLinks(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  LinkTarget result;
  std::filesystem::path current = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      // ENOENT also covers a missing folder on the way, so a result without an error does not
      // promise that the name can be created.
      if (errno != ENOENT) {
        result.error = errno;
        return result;
      }
      result.path = current;
      return result;
    }
    if (!S_ISLNK(info.st_mode)) {
      result.path = current;
      result.exists = true;
      return result;
    }
    // Forty links are followed; meeting a forty-first gives ELOOP.
    if (links == kMaxLinks) {
      result.error = ELOOP;
      return result;
    }
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0) {
      result.error = errno;
      return result;
    }
    if (static_cast<std::size_t>(n) >= target.size()) {
      result.error = ENAMETOOLONG;  // the link changed under us; do not guess
      return result;
    }
    target.resize(static_cast<std::size_t>(n));
    const std::filesystem::path next(target);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
}

}  // namespace tintmill
