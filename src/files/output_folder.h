// A folder that files are being written into: its temporaries, and the clean-up of those a
// killed writer left behind.
#pragma once

#include <filesystem>
#include <string>

namespace tintmill {

// Temporaries are named ".tintmill-XXXXXX.tmp" (six letters or digits): short whatever
// the name of the file being written, and recognisable.
bool IsTemporaryName(const std::string& name);

// An open folder, held in shared use (flock on the folder) for as long as this lives. The
// first writer to find the folder otherwise unused removes the temporaries in it, which can
// only be those of a writer that was killed: a living writer holds the folder.
class OutputFolder {
 public:
  // `folder` as given: a relative name stays relative, so a deep working folder works.
  explicit OutputFolder(const std::filesystem::path& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  int error() const { return error_; }  // errno when the folder could not be opened
  int fd() const { return fd_; }        // for the *at calls
  const std::filesystem::path& path() const { return path_; }

  // A fresh temporary name in the folder that no file has now.
  std::string NewTemporaryName() const;

  // Makes the folder's entries durable (fsync), where the folder could be read.
  void Sync() const;

  // Whether `other` is this folder opened again (the same device and inode).
  bool SameFolder(const OutputFolder& other) const { return device_ == other.device_ && inode_ == other.inode_; }
  // An order of folders that every writer takes their name locks in.
  bool Before(const OutputFolder& other) const {
    return device_ != other.device_ ? device_ < other.device_ : inode_ < other.inode_;
  }

  // Waits for, then holds, the folder's name lock: while it is held no other writer
  // changes names here, so the renames of two sets never interleave. The lock is a file,
  // ".tintmill-lock", made for the time and removed on release (or by the next holder,
  // after a writer was killed). Where it cannot be made, nothing is held: the renames
  // themselves then say why the folder takes no file.
  void HoldNames();
  void ReleaseNames();

 private:
  std::filesystem::path path_;
  int fd_ = -1;    // O_PATH: works in a folder that may be entered but not read
  int lock_ = -1;  // a readable descriptor holding the shared flock, when the folder can be read
  int names_ = -1;  // the held name lock, if any
  int error_ = 0;
  unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace tintmill
