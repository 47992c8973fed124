#include "files/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <vector>

namespace tintmill {
namespace {

constexpr std::string_view kPrefix = ".tintmill-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;
constexpr const char* kNameLock = ".tintmill-lock";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Removes every temporary in the folder: `lockFd` reads it, `folderFd` names in it.
void RemoveTemporaries(int lockFd, int folderFd) {
  const int listFd = ::dup(lockFd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryName(entry->d_name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    struct stat info {};
    // Only regular files: a folder or link of that name is none of ours.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(folderFd, name.c_str(), 0);
  }
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
  if (name.size() != kPrefix.size() + kRandomLength + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (std::size_t i = kPrefix.size(); i < kPrefix.size() + kRandomLength; ++i) {
    if (kLetters.find(name[i]) == std::string_view::npos) return false;
  }
  return true;
}

OutputFolder::OutputFolder(const std::filesystem::path& folder) : path_(folder) {
  fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  lock_ = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) return;  // not readable: no lock, and nothing is cleaned here
  if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) RemoveTemporaries(lock_, fd_);
  // Exclusive turns shared; a writer cleaning meanwhile holds the folder only briefly.
  while (::flock(lock_, LOCK_SH) != 0 && errno == EINTR) {
  }
}

OutputFolder::~OutputFolder() {
  ReleaseNames();
  if (lock_ >= 0) ::close(lock_);
  if (fd_ >= 0) ::close(fd_);
}

std::string OutputFolder::NewTemporaryName() const {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  while (true) {
    std::string name(kPrefix);
    for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[pick(random)];
    name += kSuffix;
    struct stat info {};
    // Taken names are skipped; any other answer is left to the creation to report.
    if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return name;
  }
}

void OutputFolder::Sync() const {
  if (lock_ >= 0) ::fsync(lock_);
}

void OutputFolder::HoldNames() {
  if (names_ >= 0 || fd_ < 0) return;
  while (true) {
    const int held = ::openat(fd_, kNameLock, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (held < 0) return;
    int locked = 0;
    while ((locked = ::flock(held, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // The lock counts only while the name still leads to it: a holder removes the file
    // before letting go, and a waiter on the removed file tries again.
    struct stat own {}, named {};
    if (locked == 0 && ::fstat(held, &own) == 0 && ::fstatat(fd_, kNameLock, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino) {
      names_ = held;
      return;
    }
    ::close(held);
    if (locked != 0) return;
  }
}

void OutputFolder::ReleaseNames() {
  if (names_ < 0) return;
  ::unlinkat(fd_, kNameLock, 0);
  ::close(names_);
  names_ = -1;
}

}  // namespace tintmill
