// Reading outside files, never more than asked for and never past their end: a file opened
// as a byte source for the codecs, and the head of a file in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/result.h"

namespace tintmill {

// An open regular file. Anything else (a directory, a named pipe, a device) is refused when
// it is opened, without waiting: a pipe or device could block a read or never end.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool opened() const { return fd_ >= 0; }
  // A file that opened but is not a regular file; error() then says "Not a regular file".
  bool notRegular() const { return notRegular_; }

  std::uint64_t Size() const override { return size_; }
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) override;
  // Up to `limit` bytes from the start, to the file's end as it is now (which may lie past
  // or before Size()); nothing when a read fails.
  std::optional<std::vector<std::uint8_t>> ReadHead(std::size_t limit);
  // Why it did not open (the system's words: "No such file or directory", "Is a directory"
  // ...), or why a read failed.
  const std::string& error() const override { return error_; }

 private:
  int fd_ = -1;
  bool notRegular_ = false;
  std::uint64_t size_ = 0;
  std::string error_;
};

// Up to `limit` bytes from the start of the file; fewer if the file is shorter. What
// FileSource refuses is an error, and so is a read error.
Expected<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t limit);

}  // namespace tintmill
