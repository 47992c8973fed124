#include "files/safe_write.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "files/interruption.h"
#include "files/link_target.h"
#include "files/message_text.h"
#include "files/output_folder.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPiece = 1 << 20;  // bytes written between checks for an interruption
// Temporaries kept open (and so unnamed) until the names change: a quarter of the limit of
// open files, and at most 32; those of a larger set are named and closed once written, so
// that any number of files fits the limit, even a low one.
std::size_t OpenTemporaries() {
  constexpr std::size_t kMost = 32;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
  return std::min<std::size_t>(kMost, limit.rlim_cur / 4);
}

// Mode for a new file: what creat() would give, read-write for all less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The kernel's own file systems, whose files are interfaces rather than contents.
const char* KernelFileSystem(const fs::path& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return nullptr;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x9fa0: return "proc";
    case 0x62656572: return "sysfs";
    case 0x64626720: return "debugfs";
    case 0x74726163: return "tracefs";
    case 0x73636673: return "securityfs";
    case 0x27e0eb: return "cgroup";
    case 0x63677270: return "cgroup2";
    case 0xcafe4a11: return "bpf";
    case 0x62656570: return "configfs";
    case 0x6165676c: return "pstore";
    case 0xde5e81e4: return "efivarfs";
    default: return nullptr;
  }
}

bool ProcFdAvailable() {
  static const bool available = ::access("/proc/self/fd", X_OK) == 0;
  return available;
}

// One planned file on its way.
struct Pending {
  enum class State { Prepared, Created, Exchanged, Linked, Replaced };

  OutputFolder* folder = nullptr;  // shared by the set's files in one folder
  std::string name;                // the file's name in the folder
  bool existed = false;
  bool createOnly = false;
  struct stat old {};
  int fd = -1;            // the new contents, until committed
  std::string temporary;  // the new contents' name, once it has one
  std::string backup;     // once committed: the old file's temporary name, if any
  State state = State::Prepared;

  Pending() = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (fd >= 0) ::close(fd);
    if (state == State::Prepared && !temporary.empty()) ::unlinkat(folder->fd(), temporary.c_str(), 0);
  }
};

// The folders a set is written into, each opened once whatever the number of its files.
class Folders {
 public:
  OutputFolder* Open(const fs::path& path) {
    auto opened = std::make_unique<OutputFolder>(path);
    if (opened->error() == 0) {
      for (const auto& folder : folders_) {
        if (folder->error() == 0 && folder->SameFolder(*opened)) return folder.get();
      }
    }
    folders_.push_back(std::move(opened));
    return folders_.back().get();
  }

  // The name locks of every folder, in the one order all writers take them, so that two
  // sets spanning the same folders cannot wait for each other.
  void HoldNames() {
    std::vector<OutputFolder*> order;
    for (const auto& folder : folders_) {
      if (folder->error() == 0) order.push_back(folder.get());
    }
    std::sort(order.begin(), order.end(), [](const OutputFolder* a, const OutputFolder* b) { return a->Before(*b); });
    for (OutputFolder* folder : order) folder->HoldNames();
  }

 private:
  std::vector<std::unique_ptr<OutputFolder>> folders_;
};

std::string Reason(int error) { return std::strerror(error); }

bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (CaughtSignal() != 0) {
      error = EINTR;
      return false;
    }
    const std::size_t piece = std::min(kPiece, bytes.size() - done);
    const ssize_t n = ::write(fd, bytes.data() + done, piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n == 0 ? ENOSPC : errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The new file for `pending`: unnamed where possible, so that nothing is left if the
// process dies before the names change.
std::optional<std::string> CreateTemporary(Pending& pending) {
  const int folder = pending.folder->fd();
  if (ProcFdAvailable()) {
    pending.fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (pending.fd >= 0) return std::nullopt;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Reason(errno);
  }
  while (true) {
    const std::string name = pending.folder->NewTemporaryName();
    pending.fd = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (pending.fd >= 0) {
      pending.temporary = name;
      return std::nullopt;
    }
    if (errno != EEXIST) return Reason(errno);
  }
}

// Why a file that must be new cannot have `name` in `folder`, if it cannot.
std::optional<std::string> TakenName(int folder, const std::string& name) {
  struct stat entry {};
  if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::nullopt : std::optional<std::string>(Reason(errno));
  if (S_ISDIR(entry.st_mode)) return Reason(EISDIR);
  if (!S_ISLNK(entry.st_mode)) return Reason(EEXIST);
  struct stat target {};
  if (::fstatat(folder, name.c_str(), &target, 0) == 0) return "a symbolic link, which is not written through";
  if (errno == ELOOP) return "a symbolic link in a loop of links";
  if (errno == ENOENT) return "a symbolic link to a file that does not exist";
  return Reason(errno);
}

// Gives the temporary a name in its folder, if it has none yet.
std::optional<std::string> NameTemporary(Pending& pending) {
  while (pending.temporary.empty()) {
    const std::string name = pending.folder->NewTemporaryName();
    const std::string self = "/proc/self/fd/" + std::to_string(pending.fd);
    if (::linkat(AT_FDCWD, self.c_str(), pending.folder->fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      pending.temporary = name;
    else if (errno != EEXIST)
      return Reason(errno);
  }
  return std::nullopt;
}

// Names the temporary and lets its descriptor go.
std::optional<std::string> CloseTemporary(Pending& pending) {
  if (pending.fd < 0) return std::nullopt;
  if (auto failed = NameTemporary(pending)) return failed;
  const int closed = ::close(pending.fd);
  pending.fd = -1;
  if (closed != 0) return Reason(errno);
  return std::nullopt;
}

// Everything short of changing names: checks, the temporary, the contents on disk. With
// `keepOpen` false the temporary is named and closed once written.
std::optional<std::string> Prepare(const PlannedFile& plan, Pending& pending, Folders& folders, bool keepOpen) {
  if (plan.Path.empty()) return Reason(ENOENT);
  const LinkTarget target = plan.CreateOnly ? LinkTarget{0, plan.Path, false} : FollowLinks(plan.Path);
  if (target.error != 0) return Reason(target.error);
  const fs::path folderPath = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
  pending.name = target.path.filename().string();
  if (pending.name.empty() || pending.name == "." || pending.name == "..") return Reason(EISDIR);
  if (const char* kernel = KernelFileSystem(target.exists ? target.path : folderPath))
    return std::string("a file of the kernel's ") + kernel + " file system, which takes no file written here";

  pending.createOnly = plan.CreateOnly;
  pending.folder = folders.Open(folderPath);
  if (pending.folder->error() != 0) return Reason(pending.folder->error());
  const int folder = pending.folder->fd();
  if (plan.CreateOnly) {
    if (auto taken = TakenName(folder, pending.name)) return taken;
  } else if (::fstatat(folder, pending.name.c_str(), &pending.old, 0) == 0) {
    pending.existed = true;
    if (S_ISDIR(pending.old.st_mode)) return Reason(EISDIR);
    // A device or pipe is never written through: say what it is rather than "Invalid argument".
    if (!S_ISREG(pending.old.st_mode)) return "Not a regular file";
    if (::faccessat(folder, pending.name.c_str(), W_OK, 0) != 0) return Reason(errno);
  } else if (errno != ENOENT) {
    return Reason(errno);
  }

  if (auto failed = CreateTemporary(pending)) return failed;
  if (pending.existed && (pending.old.st_uid != ::geteuid() || pending.old.st_gid != ::getegid())) {
    // Keep the owner where allowed, else at least the group; a user cannot give files away.
    if (::fchown(pending.fd, pending.old.st_uid, pending.old.st_gid) != 0) [[maybe_unused]]
      const int ignored = ::fchown(pending.fd, static_cast<uid_t>(-1), pending.old.st_gid);
  }

  int error = 0;
  const ContentSink sink = [&](std::span<const std::uint8_t> bytes) { return WriteAllBytes(pending.fd, bytes, error); };
  if (plan.Write) {
    const Result written = plan.Write(sink);
    if (error != 0) return Reason(error);
    if (!written.ok()) return written.error();
  } else if (!sink(plan.Bytes)) {
    return Reason(error);
  }
  // After fchown, which clears the set-user-ID bits.
  if (::fchmod(pending.fd, pending.existed ? (pending.old.st_mode & 07777) : NewFileMode()) != 0) return Reason(errno);
  if (::fsync(pending.fd) != 0) return Reason(errno);
  if (!keepOpen) return CloseTemporary(pending);
  return std::nullopt;
}

// Gives the new contents the file's name, keeping the old file under a temporary name.
std::optional<std::string> Commit(Pending& pending) {
  const int folder = pending.folder->fd();
  if (auto failed = CloseTemporary(pending)) return failed;

  const char* temporary = pending.temporary.c_str();
  const char* name = pending.name.c_str();
  if (pending.createOnly) {
    // Never over whatever took the name meanwhile; a link where there is no such rename.
    if (::renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Reason(errno);
      if (::linkat(folder, temporary, folder, name, 0) != 0) return Reason(errno);
      ::unlinkat(folder, temporary, 0);
    }
    pending.state = Pending::State::Created;
    return std::nullopt;
  }
  if (pending.existed) {
    if (::renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0) {
      pending.backup = pending.temporary;
      pending.state = Pending::State::Exchanged;
      return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOENT) return Reason(errno);
    // No exchange here: keep the old file by a second name instead, where links are allowed.
    const std::string backup = pending.folder->NewTemporaryName();
    if (::linkat(folder, name, folder, backup.c_str(), 0) == 0) pending.backup = backup;
  }
  if (::renameat(folder, temporary, folder, name) != 0) {
    const int error = errno;
    if (!pending.backup.empty()) ::unlinkat(folder, pending.backup.c_str(), 0);
    pending.backup.clear();
    return Reason(error);
  }
  pending.state = !pending.existed          ? Pending::State::Created
                  : !pending.backup.empty() ? Pending::State::Linked
                                            : Pending::State::Replaced;
  return std::nullopt;
}

// Puts a committed file back as it was.
void RollBack(Pending& pending) {
  const int folder = pending.folder->fd();
  const char* name = pending.name.c_str();
  switch (pending.state) {
    case Pending::State::Exchanged:
      if (::renameat2(folder, pending.backup.c_str(), folder, name, RENAME_EXCHANGE) == 0)
        ::unlinkat(folder, pending.backup.c_str(), 0);
      break;
    case Pending::State::Linked: ::renameat(folder, pending.backup.c_str(), folder, name); break;
    case Pending::State::Created: ::unlinkat(folder, name, 0); break;
    case Pending::State::Prepared:
    case Pending::State::Replaced:  // no second name was possible: nothing to go back to
      break;
  }
  pending.backup.clear();
}

// The first file of the set that another before it also writes, with that one: the same
// name in the same folder, or the same existing file by another name.
std::optional<std::pair<std::size_t, std::size_t>> SameOutputs(const std::vector<Pending>& pending) {
  std::map<std::tuple<const OutputFolder*, std::string>, std::size_t> names;
  std::map<std::pair<dev_t, ino_t>, std::size_t> existing;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const auto [name, newName] = names.try_emplace({pending[i].folder, pending[i].name}, i);
    std::optional<std::size_t> first;
    if (!newName) first = name->second;
    if (pending[i].existed) {
      const auto [file, newFile] = existing.try_emplace({pending[i].old.st_dev, pending[i].old.st_ino}, i);
      if (!newFile && (!first || file->second < *first)) first = file->second;
    }
    if (first) return std::pair{i, *first};
  }
  return std::nullopt;
}

Failure Failed(const fs::path& path, const std::string& reason) { return Failure{EscapedPath(path) + ": " + reason}; }

}  // namespace

Result WriteAllOrNothing(std::span<const PlannedFile> files) {
  WriteSection section;
  Folders folders;  // outlives the pending files, which name in them
  std::vector<Pending> pending(files.size());
  const std::size_t keptOpen = OpenTemporaries();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failed = Prepare(files[i], pending[i], folders, i < keptOpen)) return Failed(files[i].Path, *failed);
  }
  if (const auto same = SameOutputs(pending))
    return Failed(files[same->first].Path, "is the same file as " + EscapedPath(files[same->second].Path));
  // Interrupted while writing: nothing has changed yet.
  if (CaughtSignal() != 0) return Failed(files.empty() ? fs::path() : files.back().Path, Reason(EINTR));

  // The set's names change with no other writer's changing in between.
  folders.HoldNames();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failed = Commit(pending[i])) {
      for (std::size_t j = i; j-- > 0;) RollBack(pending[j]);
      return Failed(files[i].Path, *failed);
    }
  }
  for (Pending& done : pending) {
    if (!done.backup.empty()) ::unlinkat(done.folder->fd(), done.backup.c_str(), 0);
    done.folder->Sync();  // the new names themselves made durable
  }
  return Result{};
}

Result WriteFileSafely(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // The sink's own failure is reported by the writer, with the system's reason.
  const PlannedFile file{path, {}, [bytes](const ContentSink& sink) {
                           return sink(bytes) ? Result{} : Failure{"not written"};
                         }};
  const Result result = WriteAllOrNothing(std::span<const PlannedFile>(&file, 1));
  if (result.ok()) return result;
  // The reason alone: the caller names the file.
  const std::string prefix = EscapedPath(path) + ": ";
  const std::string& error = result.error();
  return Failure{error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error};
}

}  // namespace tintmill
