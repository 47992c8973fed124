// Awkward text files in the real text viewer: every one is shown, can be scrolled to its
// end and closes with OK, and the viewer is empty again afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "display/display.h"
#include "files.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "support/error_fakes.h"
#include "toolkit/toolkit.h"
#include "windows/info.h"
#include "windows/program.h"
#include "windows/progress.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;
using test::NoErrors;
using test::TempDir;
using test::WriteBytes;

class ViewerFilesTest : public ::testing::Test {
 protected:
  ViewerFilesTest() {
    backend.OnIdle = [this](platform::Machine& m, platform::HeadlessBackend::Pumping how) {
      if (how != platform::HeadlessBackend::Pumping::Wait || !backend.Idle(m) || !look) return;
      auto next = std::move(look);
      look = nullptr;
      next();
    };
    machine.SetTextMode(80);
    machine.Video().RemapAttributePalette();
    ApplyTextScheme(machine, kit, ws);
  }

  std::string Screen() {
    kit.Refresh();
    std::string all;
    for (int r = 0; r < platform::kTextRows; ++r) all += machine.Video().RowText(r) + "\n";
    return all;
  }

  // Shows the file, checks what the first screen shows, pages to the end (long lines wrap,
  // so as many pages as the box has rows), checks the last screen, and closes with OK.
  void ShowAndPage(const std::string& path, const std::string& first, const std::string& last) {
    toolkit::Form& viewer = LoadInfo(program);
    look = [&, first, last] {
      EXPECT_NE(Screen().find(first), std::string::npos) << Screen();
      backend.Key(keys::kTab);  // from OK to the text
      const int pages = viewer.TextBox("TextWin").LineCount() / 10 + 1;
      for (int i = 0; i < pages; ++i) backend.Key(keys::PageDown());
      look = [&, last] {
        EXPECT_NE(Screen().find(last), std::string::npos) << Screen();
        const toolkit::Rect ok = viewer.Get("OK").ScreenRect();
        backend.ClickCell(ok.top + 1, ok.left + ok.width / 2);
      };
    };
    ShowTextFile(program, "Awkward", path);
    EXPECT_FALSE(viewer.Visible());
    EXPECT_EQ(viewer.TextBox("TextWin").Text(), "");
  }

  platform::HeadlessBackend backend;
  platform::Machine machine{backend};
  // Runs once when the program next waits with nothing queued; it queues what comes next.
  std::function<void()> look;
  toolkit::Toolkit kit{machine};
  Workspace ws;
  ProgressForm progress{kit};
  NoErrors errors;
  std::ostringstream out;
  Program program{machine, kit, ws, progress, errors, out};
  TempDir folder;
};

TEST_F(ViewerFilesTest, LineEndsOfEveryKind) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"CR LF", "first\r\nsecond\r\nlast line\r\n", "first", "last line"},
      {"LF, no final line end", "first\nsecond\nlast line", "first", "last line"},
      {"CR only", "first\rsecond\rlast line\r", "first", "last line"},
      {"mixed, blank lines", "first\r\n\n\r\rlast line", "first", "last line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder / "t.txt", std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    ShowAndPage((folder / "t.txt").string(), c.first, c.last);
  }
}

TEST_F(ViewerFilesTest, VeryLongLinesEveryByteAndAFileOverTheLimit) {
  // One line of 200,000 characters, then a short one.
  std::string longLine(200000, 'w');
  longLine += "\nafter the long line\n";
  WriteBytes(folder / "long.txt", std::vector<std::uint8_t>(longLine.begin(), longLine.end()));
  ShowAndPage((folder / "long.txt").string(), "wwwwwwwwww", "after the long line");

  // Every byte value, eight times over, in lines of 64.
  std::vector<std::uint8_t> bytes;
  for (int round = 0; round < 8; ++round) {
    for (int b = 0; b < 256; ++b) {
      bytes.push_back(static_cast<std::uint8_t>(b));
      if (b % 64 == 63) bytes.push_back('\n');
    }
  }
  const std::string tail = "end of the bytes";
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  WriteBytes(folder / "bytes.txt", bytes);
  ShowAndPage((folder / "bytes.txt").string(), "@ABCDEFGHIJ", tail);

  // Past the viewer's limit: 1.5 MiB in lines of 10,000 characters. Cut, with a note.
  std::string big;
  for (int i = 0; big.size() < 3 * kViewerTextLimit / 2; ++i)
    big.append(9999, static_cast<char>('a' + i % 26)).push_back('\n');
  WriteBytes(folder / "big.txt", std::vector<std::uint8_t>(big.begin(), big.end()));
  ShowAndPage((folder / "big.txt").string(), "aaaaaaaaaa", "[The rest of this file is too long to be shown here.]");
}

TEST_F(ViewerFilesTest, AFileThatCannotBeReadSaysSo) {
  std::filesystem::create_directory(folder / "notes.txt");
  ShowAndPage((folder / "notes.txt").string(), "[This file cannot be read.]", "[This file cannot be read.]");
}

}  // namespace
}  // namespace tintmill
