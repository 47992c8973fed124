/*
 * Opens regular files without blocking and reads them with pread, which takes its position from
 * the call, so reads may come in any order. Read is bounded by the size noted at opening, while
 * ReadHead goes by the end it actually meets.
 */
#include "files/read_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tintmill {

FileSource::FileSource(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below. It
  // means nothing for the regular files that are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error_ = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error_ = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    // A pipe or device has no size to check positions against.
    notRegular_ = true;
    error_ = "Not a regular file";
  } else {
    // Set for a regular file alone; the other branches fall through to the close below, leaving
    // opened() false and the destructor nothing to close.
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return;
  }
  ::close(fd);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::vector<std::uint8_t>> FileSource::Read(std::uint64_t offset, std::uint64_t length) {
  // Subtracting avoids the overflow that offset + length could have. With size 100 and offset 90,
  // a length of 20 exceeds the remaining 10 and is refused; testing the offset first keeps the
  // subtraction from wrapping.
  if (fd_ < 0 || offset > size_ || length > size_ - offset) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  std::uint64_t got = 0;
  while (got < length) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + got, static_cast<std::size_t>(length - got), static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return std::nullopt;  // the file shrank under us
    got += static_cast<std::uint64_t>(n);
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> FileSource::ReadHead(std::size_t limit) {
  if (fd_ < 0) return std::nullopt;
  // The full limit is allocated before reading, even for a short file, and trimmed afterwards.
  std::vector<std::uint8_t> bytes(limit);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, limit - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::strerror(errno);
      return std::nullopt;
    }
    // Reaching the end early is a normal result here, whereas Read treats it as a failure.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

Expected<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t limit) {
  FileSource file(path);
  if (!file.opened()) return Failure{file.error()};
  auto bytes = file.ReadHead(limit);
  if (!bytes) return Failure{file.error()};
  return std::move(*bytes);
}

}  // namespace tintmill
