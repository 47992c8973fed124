// Reading parts of an outside file by position, never past its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tintmill::cli {

// An open regular file. Read() gives exactly the bytes asked for or nothing, so a reader
// checks every length against Size() or the result, never against what it hopes.
class FileBytes {
 public:
  explicit FileBytes(const std::filesystem::path& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool opened() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }  // why it did not open, or why a read failed
  std::uint64_t Size() const { return size_; }

  // `length` bytes from `offset`; nothing when they do not all lie in the file or the
  // read fails.
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string error_;
};

}  // namespace tintmill::cli
