/*
 * Decides whether writing an output would destroy a file the program depends on. FilesToKeep
 * gathers the list once the data file is known, and KeptFileReplaced tests an output against it,
 * first by file identity and then by name. Identity settles files that exist; names are needed for
 * those not yet created.
 */
#include "files/kept_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "files/data_file.h"
#include "files/find_file.h"
#include "files/link_target.h"
#include "files/startup.h"
#include "formats/upper_case.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramFiles[] = {kDataFileName, kIntroFileName, kHelpFileName, kPictureFileName};

bool Identity(const fs::path& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// A bare file name has an empty parent path, which stat cannot find, so the current directory
// stands in.
fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {
  }, second{};
  // Inode numbers are unique only within one device, so both must match. A path that cannot be
  // examined equals nothing, not even itself.
  return Identity(a, first) && Identity(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool SameOutput(const fs::path& a, const fs::path& b) {
  if (SameFile(a, b)) return true;
  const LinkTarget first = FollowLinks(a), second = FollowLinks(b);
  // If either target exists, SameFile has already told them apart; only two files yet to be
  // created can still coincide.
  if (first.error != 0 || second.error != 0 || first.exists || second.exists) return false;
  return first.path.filename() == second.path.filename() && SameFile(FolderOf(first.path), FolderOf(second.path));
}

KeptFiles FilesToKeep(const fs::path& dataFile, const std::vector<fs::path>& inputs) {
  KeptFiles kept;
  kept.folder = FolderOf(dataFile);
  kept.files.push_back(dataFile);
  for (const char* name : kProgramFiles) {
    if (const auto found = FindFile(kept.folder, name)) {
      // The search also finds the data file itself, which is already first in the list.
      if (!SameFile(*found, dataFile)) kept.files.push_back(*found);
    }
  }
  kept.files.insert(kept.files.end(), inputs.begin(), inputs.end());
  return kept;
}

std::optional<fs::path> KeptFileReplaced(const KeptFiles& kept, const fs::path& output) {
  for (const fs::path& file : kept.files) {
    if (SameFile(output, file)) return file;
  }
  const LinkTarget target = FollowLinks(output);
  // The program's names are reserved only in the data file's folder; elsewhere an output may use
  // them.
  if (target.error != 0 || !SameFile(FolderOf(target.path), kept.folder)) return std::nullopt;
  const std::string name = Upper(target.path.filename().string());
  if (std::none_of(std::begin(kProgramFiles), std::end(kProgramFiles),
                   [&](const char* program) { return name == Upper(program); }))
    return std::nullopt;
  // The program's file it would be taken for, where there is one.
  for (const fs::path& file : kept.files) {
    if (Upper(file.filename().string()) == name && SameFile(FolderOf(file), kept.folder)) return file;
  }
  // Reached when no such file exists yet: with no tintmill.doc there, an output TINTMILL.DOC is
  // still reported, under its own spelling.
  return kept.folder / target.path.filename();
}

}  // namespace tintmill
