// The files an output must never replace: the program's own files and the inputs in use.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintmill {

// True when both names exist and are one file (device and inode, links followed).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// True when writing `a` and writing `b` would create or replace one file: SameFile, or
// neither exists yet and both lead (through any links) to one name in one folder.
bool SameOutput(const std::filesystem::path& a, const std::filesystem::path& b);

struct KeptFiles {
  std::filesystem::path folder;              // the folder of the data file in use
  std::vector<std::filesystem::path> files;  // the files never to replace
};

// The data file in use, the program's other files in its folder (tintmill.txt,
// tintmill.doc, tintmill.pic, found with letter case disregarded as the start-up finds
// them), and `inputs` (a base palette being read, say).
KeptFiles FilesToKeep(const std::filesystem::path& dataFile, const std::vector<std::filesystem::path>& inputs = {});

// The kept file that writing `output` would replace, or nothing. Also a file that a new
// `output` would stand in for: a name in the data file's folder that the start-up would
// take for one of the program's four files (any letter case).
std::optional<std::filesystem::path> KeptFileReplaced(const KeptFiles& kept, const std::filesystem::path& output);

}  // namespace tintmill
