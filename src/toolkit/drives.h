// File system access for the file, directory and drive lists. There are no drive letters
// on POSIX: "c:" stands for the root of the file system and "h:" for the user's home folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintmill::toolkit {

struct Drive {
  char letter = 'c';         // lower case
  std::string root;          // the folder the letter stands for
  std::string Text() const;  // the letter, a colon, a blank and the folder: "c: /"
};

// The drives on offer: c: (the root), and h: (the home folder from $HOME) when there is one.
std::vector<Drive> Drives();
// The drive a folder lies on: h: for the home folder and below it, c: otherwise.
Drive DriveOf(const std::string& folder);

// Resolves a path given to a list: one trailing blank is ignored; "x:" at the start means
// drive x's root (a backslash after it is a separator); a relative path is taken from
// current. The result is absolute and lexically normal; nothing is checked on disk.
// No value when the drive letter is unknown or the path is empty.
std::optional<std::string> ResolvePath(std::string_view path, const std::string& current);

// The folder a path given to a list names (see ResolvePath), or nothing when it names none.
// The trailing blank is ignored only when the name with it is not a folder: a folder whose
// name ends in a blank is taken as it is.
std::optional<std::string> ResolveFolder(std::string_view path, const std::string& current);

// Whether a file name matches a wildcard pattern ("*.WAD", "*.bmp;*.pcx", "*.*"), without
// regard to letter case. "*" is any run of characters, "?" any one character; "*.*" and
// "*" match every name.
bool MatchPattern(std::string_view name, std::string_view pattern);

// The regular files of a folder that match the pattern, not hidden (dot) files, sorted
// without regard to case. An unreadable or missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern);
// The sub-folders of a folder, not hidden ones, sorted the same way.
std::vector<std::string> ListFolders(const std::string& folder);
bool IsFolder(const std::string& path);
// The folder the program runs in.
std::string CurrentFolder();
// The parent of an absolute folder; the root is its own parent.
std::string ParentFolder(const std::string& folder);
// A folder and a name joined by "/".
std::string JoinPath(const std::string& folder, std::string_view name);

}  // namespace tintmill::toolkit
