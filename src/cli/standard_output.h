// OUT "-": the bytes go to standard output, so that a Makefile or a shell can pipe them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "files/safe_write.h"

namespace tintmill::cli {

// True for the OUT that names standard output.
bool IsStandardOutput(const std::filesystem::path& out);

// Why OUT "-" is refused when standard output is a terminal (binary bytes would fill the
// screen), or nothing.
std::optional<std::string> RefuseTerminal(const std::filesystem::path& out, bool outputIsTerminal);

// How messages name OUT: its path, or "standard output".
std::string OutName(const std::filesystem::path& out);

// Writes all of `bytes` to file descriptor `fd` (standard output: 1) and reports why not.
Result WriteToDescriptor(int fd, std::span<const std::uint8_t> bytes);

// The file OUT and the files `alongside` (a saved settings file) as one all-or-nothing set;
// for OUT "-" the files first, then standard output, which cannot be taken back. The error
// names the file that failed ("standard output" for "-").
Result WriteOut(const std::filesystem::path& out, std::span<const std::uint8_t> bytes,
                std::span<const PlannedFile> alongside = {});

// The same with OUT's contents given piece by piece by `write` (as PlannedFile::Write), so
// that they never need to be whole in memory.
Result WriteOutBy(const std::filesystem::path& out, const std::function<Result(const ContentSink&)>& write,
                  std::span<const PlannedFile> alongside = {});

}  // namespace tintmill::cli
