// Replacing files only once their new contents are safely on disk, one file or a set of
// files that take their new contents together or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/result.h"

namespace tintmill {

// Takes each piece of a file's contents in order; false when it could not be written.
using ContentSink = std::function<bool(std::span<const std::uint8_t>)>;

// One file of a set: its name and its contents, given whole or by a writer.
struct PlannedFile {
  std::filesystem::path Path;
  std::vector<std::uint8_t> Bytes;  // the contents, unless Write is set
  // Gives the contents piece by piece to the sink. A failure of the sink is reported as
  // the system's reason; a failure of the writer itself by the error it returns.
  std::function<Result(const ContentSink&)> Write;
  // Only a new file: a name already taken (even by a dangling link) is refused, and no
  // link is ever followed, so nothing is created outside the named folder.
  bool CreateOnly = false;
};

// Writes every file of the set, or none. Each file's contents go to a temporary beside it
// (an unnamed O_TMPFILE where the file system has them, else ".tintmill-XXXXXX.tmp"; past
// the first few dozen files of a set each is named and closed once written, so any number
// of files takes only a few descriptors), are
// flushed to disk, and only when every file is complete do the names change over, one
// rename each; the old files are kept under temporary names until all have changed
// (an exchange of names, or a hard link), so a failure puts back every file already
// replaced and removes every new one. The old contents are never read. Writers of the same
// folders change their names one set at a time, so two writers of one set leave the whole
// set of one of them, never some files of each.
//
// A symbolic link, dangling or not, is written through: the file it leads to is created
// or replaced. A hard-linked file is replaced, not written through: its other names keep
// the old contents. A replaced file keeps its mode, and its owner and group where the
// process may give them (as root). A folder, device or pipe is refused, as is a file
// that may not be written. Temporary names are short, so any valid name can be written.
// Temporaries a killed writer left behind are removed by the next write into their folder.
// Inside, termination signals wait for the set to be finished or rolled back (see
// files/interruption.h). The error is "PATH: reason" of the file that failed.
Result WriteAllOrNothing(std::span<const PlannedFile> files);

// One file, as above. The error is the reason alone, e.g. "No space left on device".
Result WriteFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tintmill
