#include "files/read_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tintmill {

Expected<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t limit) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer. It means nothing for
  // the regular files that are read below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{std::strerror(errno)};
  // Only regular files: a pipe, terminal or device could block a read or never end.
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    Failure failure{!statted                ? std::strerror(errno)
                    : S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                            : "Not a regular file"};
    ::close(fd);
    return failure;
  }
  std::vector<std::uint8_t> bytes(limit);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Failure failure{std::strerror(errno)};
      ::close(fd);
      return failure;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

}  // namespace tintmill
