// The whole program under tens of thousands of random events. The session runs in a child
// process shut inside a copy of the data folder (chroot), so that whatever the random user
// types or picks in the file chooser, exports land there and nowhere else.
//   TINTMILL_SESSION_SEED=n       replay seed n (TINTMILL_SESSION_SEED=random: a fresh one)
//   TINTMILL_SESSION_EVENTS=n     length of the session
//   TINTMILL_SESSION_TRACE=1      every event on stderr as it is chosen
#include "random_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "files.h"
#include "support/bmp_bytes.h"

namespace tintmill {
namespace {

using test::ReadBytes;
using test::TempDir;

constexpr std::uint64_t kDefaultSeed = 20240601;
constexpr int kDefaultEvents = 30000;
constexpr int kSkipStatus = 77;

std::uint64_t SessionSeed() {
  const char* text = std::getenv("TINTMILL_SESSION_SEED");
  if (text == nullptr || *text == '\0') return kDefaultSeed;
  if (std::string(text) == "random") return std::random_device{}() * 4294967296ull + std::random_device{}();
  return std::strtoull(text, nullptr, 10);
}

int SessionEvents() {
  const char* text = std::getenv("TINTMILL_SESSION_EVENTS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : kDefaultEvents;
}

void Send(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Shuts this process inside `folder`: as root directly, otherwise as root of a new user
// namespace. Empty on success, else why not.
std::string Confine(const std::filesystem::path& folder) {
  if (::geteuid() != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0) return std::string("no user namespace: ") + std::strerror(errno);
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::chroot(folder.c_str()) != 0) return std::string("chroot: ") + std::strerror(errno);
  if (::chdir("/") != 0) return std::string("chdir: ") + std::strerror(errno);
  ::setenv("HOME", "/", 1);
  return {};
}

[[noreturn]] void RunChild(int report, const std::filesystem::path& folder, const test::SessionSettings& settings,
                           const std::vector<std::uint8_t>& data) {
  const std::string why = Confine(folder);
  if (!why.empty()) {
    Send(report, "cannot shut the session inside its folder (" + why + ")");
    ::_exit(kSkipStatus);
  }
  const test::SessionOutcome outcome = test::RunRandomSession(settings, data);
  std::string text = std::to_string(outcome.events) + " events; events taken by: " + outcome.visited + "\n";
  if (!outcome.ok) text += outcome.failure;
  Send(report, text);
  ::_exit(outcome.ok ? 0 : 1);
}

struct Confined {
  bool skipped = false;
  bool passed = false;
  std::string report;  // the session's own, or why it could not run
  int written = 0;     // files the session created or changed (its exports)
};

// Every regular file below the folder and its contents.
std::map<std::string, std::vector<std::uint8_t>> Contents(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    if (entry.is_regular_file(ignored)) files[entry.path().string()] = ReadBytes(entry.path());
  }
  return files;
}

// One session in a child process shut inside a fresh copy of the data folder.
Confined RunConfined(const test::SessionSettings& settings) {
  Confined result;
  const std::filesystem::path shipped(TINTMILL_SOURCE_DATA_DIR);
  const std::vector<std::uint8_t> data = ReadBytes(shipped / "tintmill.dat");
  if (data.size() < 24066) {
    result.report = "the shipped tintmill.dat is short";
    return result;
  }
  TempDir folder;
  for (const char* name : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"}) {
    std::filesystem::copy_file(shipped / name, folder / name);
  }
  // Pictures to import: an 8-bit BMP, a 24-bit one and a PCX.
  auto colour = [](int i) {
    auto byte = [i](int k) { return static_cast<std::uint8_t>((test::kBmpTableOffset + 4 * i + k) * 37); };
    return test::BmpColour{byte(0), byte(1), byte(2), byte(3)};
  };
  test::WriteBytes(folder / "PAL.BMP", test::BmpFile(8, colour));
  const std::vector<std::uint8_t> deep = test::BmpFile(24, colour);
  test::WriteBytes(folder / "DEEP.BMP", deep);
  test::WriteBytes(folder / "PIC.PCX", {0x0A, 5, 1, 8, 0, 0});
  // Awkward names for the file chooser's lists: line ends and other control bytes, bytes
  // above 127, a very long name, a folder, a link to itself.
  test::WriteBytes(folder / "line\r\nend.bmp", deep);
  test::WriteBytes(folder / "\x01\x7f\xff\xe9.WAD", {1, 2, 3});
  test::WriteBytes(folder / (std::string(200, 'n') + ".bmp"), deep);
  std::filesystem::create_directory(folder / "SUB");
  test::WriteBytes(folder / "SUB" / "IN.BMP", deep);
  std::filesystem::create_symlink("LOOP", folder / "LOOP");

  const auto before = Contents(folder.path());

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.report = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    RunChild(pipeFds[1], folder.path(), settings, data);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; child > 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    result.report = std::string("fork: ") + std::strerror(errno);
  } else if (WIFSIGNALED(status)) {
    result.report = "the session died of signal " + std::to_string(WTERMSIG(status)) + "\n" + result.report;
  } else {
    result.skipped = WEXITSTATUS(status) == kSkipStatus;
    result.passed = WEXITSTATUS(status) == 0;
  }
  for (const auto& [name, bytes] : Contents(folder.path())) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != bytes) ++result.written;
  }
  return result;
}

TEST(RandomSessionTest, EveryInvariantHoldsAfterEveryEvent) {
  const char* trace = std::getenv("TINTMILL_SESSION_TRACE");
  test::SessionSettings settings;
  settings.seed = SessionSeed();
  settings.events = SessionEvents();
  settings.trace = trace != nullptr && *trace == '1';
  const Confined run = RunConfined(settings);
  if (run.skipped) GTEST_SKIP() << run.report;
  const std::string replay = "seed " + std::to_string(settings.seed) +
                             " (replay: TINTMILL_SESSION_SEED=" + std::to_string(settings.seed) +
                             " TINTMILL_SESSION_EVENTS=" + std::to_string(settings.events) + ")\n";
  EXPECT_TRUE(run.passed) << replay << run.report;
  std::cout << "random session, " << replay << run.report << run.written << " files written\n";
}

// The checks themselves: a state broken part way through a session is caught and named.
TEST(RandomSessionTest, BrokenStateIsCaught) {
  struct Case {
    const char* what;
    std::function<void(Workspace&, platform::Machine&)> sabotage;
    const char* reported;
  };
  const Case cases[] = {
      {"a stored colour map changed", [](Workspace& ws, platform::Machine&) { ws.ColourMaps[33][7] ^= 1; },
       "colour map 33 differs from the data file's"},
      {"the base palette apart from palette 0",
       [](Workspace& ws, platform::Machine&) {
         ws.BasePal[200].Green = static_cast<std::int16_t>(ws.PalTable[0][200][1] ^ 4);
       },
       "BasePal colour 200 differs from palette 0 of PalTable"},
      {"a swatch not showing its setting",
       [](Workspace& ws, platform::Machine& machine) {
         if (machine.Video().Mode() != platform::VideoMode::Text) return;
         machine.Video().OutPort(0x3C8, 12);
         machine.Video().OutPort(0x3C9, static_cast<std::uint8_t>((DacValue(ws.DarkEnd.Red) + 1) % 64));
         machine.Video().OutPort(0x3C9, DacValue(ws.DarkEnd.Green));
         machine.Video().OutPort(0x3C9, DacValue(ws.DarkEnd.Blue));
       },
       "DAC entry 12 holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SessionSettings settings;
    settings.seed = 7;
    settings.events = 3000;
    settings.meddle = [&c](int events, Workspace& ws, platform::Machine& machine) {
      if (events >= 1500) c.sabotage(ws, machine);
    };
    const Confined run = RunConfined(settings);
    if (run.skipped) GTEST_SKIP() << run.report;
    EXPECT_FALSE(run.passed);
    EXPECT_NE(run.report.find(c.reported), std::string::npos) << run.report;
  }
}

// The program's own files change under it: the data file shrinks and then goes (the reset
// reads it again), the picture is damaged (the previews read it again), the two text files
// go or turn into folders (the viewer reads them again). The session still runs to its end
// with every invariant, and leaves by File, Exit.
TEST(RandomSessionTest, FilesChangingUnderTheProgram) {
  test::SessionSettings settings;
  settings.seed = SessionSeed() + 1;
  settings.events = 20000;
  settings.meddle = [step = 0](int events, Workspace&, platform::Machine&) mutable {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (step == 0 && events >= 4000) {
      fs::resize_file("tintmill.dat", 700, ignored);
      std::vector<std::uint8_t> picture{0xFD, 0, 0, 0, 0, 0xFF, 0xFF, 8, 0, 1, 0};
      test::WriteBytes("tintmill.pic", picture);
      ++step;
    } else if (step == 1 && events >= 8000) {
      fs::remove("tintmill.dat", ignored);
      fs::remove("tintmill.pic", ignored);
      fs::remove("tintmill.txt", ignored);
      fs::remove("tintmill.doc", ignored);
      fs::create_directory("tintmill.doc", ignored);
      ++step;
    } else if (step == 2 && events >= 14000) {
      test::WriteBytes("tintmill.dat", std::vector<std::uint8_t>(768, 0x42));  // back, and different
      test::WriteBytes("tintmill.txt", std::vector<std::uint8_t>(100000, '\r'));
      ++step;
    }
  };
  const Confined run = RunConfined(settings);
  if (run.skipped) GTEST_SKIP() << run.report;
  EXPECT_TRUE(run.passed) << "seed " << settings.seed << "\n" << run.report;
  std::cout << run.report;
}

}  // namespace
}  // namespace tintmill
