/*
 * Sends finished output either to a named file or, for "-", to standard output. WriteOut wraps a
 * whole buffer as a one-piece writer for WriteOutBy, which plans the files and streams to the
 * descriptor through WriteToDescriptor.
 */
#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/message_text.h"

namespace tintmill::cli {

// Only the exact path "-" counts, so "./-" still names a file.
bool IsStandardOutput(const std::filesystem::path& out) { return out == "-"; }

std::optional<std::string> RefuseTerminal(const std::filesystem::path& out, bool outputIsTerminal) {
  if (!IsStandardOutput(out) || !outputIsTerminal) return std::nullopt;
  return "OUT - writes the file to standard output, which is a terminal here: redirect it to a file or pipe it "
         "into another program";
}

std::string OutName(const std::filesystem::path& out) {
  return IsStandardOutput(out) ? "standard output" : EscapedPath(out);
}

Result WriteToDescriptor(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done; an interrupted call
    // took nothing and is simply repeated.
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Failure{std::strerror(errno)};
    }
    done += static_cast<std::size_t>(written);
  }
  return {};
}

Result WriteOut(const std::filesystem::path& out, std::span<const std::uint8_t> bytes,
                std::span<const PlannedFile> alongside) {
  return WriteOutBy(
      out, [bytes](const ContentSink& sink) { return sink(bytes) ? Result{} : Failure{"not written"}; }, alongside);
}

Result WriteOutBy(const std::filesystem::path& out, const std::function<Result(const ContentSink&)>& write,
                  std::span<const PlannedFile> alongside) {
  std::vector<PlannedFile> files(alongside.begin(), alongside.end());
  const bool toStandardOutput = IsStandardOutput(out);
  if (!toStandardOutput) files.push_back({out, {}, write});
  if (!files.empty()) {
    const Result written = WriteAllOrNothing(files);
    // A file OUT was part of the set and is finished here. For standard output the files must have
    // succeeded before any byte is sent.
    if (!written.ok() || !toStandardOutput) return written;
  }
  // The sink can only answer true or false, so the system's message is kept here and preferred to
  // the general error that write returns.
  std::string reason;  // why standard output took no more
  const Result sent = write([&reason](std::span<const std::uint8_t> piece) {
    const Result piecewise = WriteToDescriptor(STDOUT_FILENO, piece);
    if (!piecewise.ok()) reason = piecewise.error();
    return piecewise.ok();
  });
  if (!reason.empty()) return Failure{OutName(out) + ": " + reason};
  if (!sent.ok()) return Failure{OutName(out) + ": " + sent.error()};
  return {};
}

}  // namespace tintmill::cli
