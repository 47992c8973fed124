// The text viewer on any file: ReadViewerText turns every line end (CR LF, LF, lone CR)
// into one carriage return and keeps every other byte, and the real viewer shows the text,
// takes a few keys and clicks, and closes on OK, empty again. The first byte counts the
// input events, the next bytes pick them, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "input_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "toolkit/toolkit.h"
#include "windows/info.h"
#include "windows/program.h"
#include "windows/progress.h"

using namespace tintmill;
namespace keys = platform::keys;

namespace {

class NoErrors : public ErrorReporter {
 public:
  void CodeError(std::string_view) override { std::abort(); }
};

// The windowed program's pieces the viewer needs, made once.
struct Viewer {
  platform::HeadlessBackend backend;
  platform::Machine machine{backend};
  toolkit::Toolkit kit{machine};
  Workspace ws;
  ProgressForm progress{kit};
  NoErrors errors;
  std::ostringstream out;
  Program program{machine, kit, ws, progress, errors, out};
  Viewer() {
    machine.SetTextMode(80);
    machine.Video().RemapAttributePalette();
    ApplyTextScheme(machine, kit, ws);
  }
};

void CheckReader(const std::string& path, const std::uint8_t* file, std::size_t size) {
  constexpr std::size_t kLimit = 4096;
  const ViewerText read = ReadViewerText(path, kLimit);
  if (!read.opened) std::abort();
  const std::string& text = read.text;
  if (text.find('\n') != std::string::npos) std::abort();
  if (!text.empty() && text.back() != '\r') std::abort();
  if (size == 0 && !text.empty()) std::abort();
  if (size > kLimit) return;  // cut, with a note: the reader's tests cover its form
  // Without the line ends, the text is the file without its CR and LF bytes.
  std::string kept, shown;
  for (std::size_t i = 0; i < size; ++i) {
    if (file[i] != '\r' && file[i] != '\n') kept += static_cast<char>(file[i]);
  }
  for (char c : text) {
    if (c != '\r') shown += c;
  }
  if (kept != shown) std::abort();
}

const std::string& KeyFor(std::uint8_t pick) {
  static const std::string kKeys[] = {keys::PageDown(), keys::PageUp(),   keys::Down(), keys::Up(),
                                      keys::Left(),     keys::Right(),    keys::Home(), keys::End(),
                                      keys::kTab,       keys::ShiftTab(), "a",          keys::kEnter,
                                      keys::kBackspace, keys::Delete(),   keys::kSpace, keys::kEsc};
  return kKeys[pick % 16];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t events = std::min<std::size_t>(data[0] % 32, size - 1);
  const std::uint8_t* picks = data + 1;
  const std::uint8_t* file = data + 1 + events;
  const std::size_t fileSize = size - 1 - events;

  static fuzz::InputFile input;
  input.Fill(file, fileSize);
  CheckReader(input.path().string(), file, fileSize);

  static Viewer viewer;
  toolkit::Form& form = LoadInfo(viewer.program);
  const toolkit::Rect box = form.Get("TextWin").ScreenRect();
  for (std::size_t i = 0; i < events; ++i) {
    const std::uint8_t pick = picks[i];
    if (pick < 128) {
      viewer.backend.Key(KeyFor(pick));
    } else {
      viewer.backend.ClickCell(box.top + pick % box.height, box.left + (pick * 7) % box.width);
    }
  }
  const toolkit::Rect ok = form.Get("OK").ScreenRect();
  viewer.backend.ClickCell(ok.top + ok.height / 2, ok.left + ok.width / 2);
  // A viewer that does not close on OK starves the backend, which throws: a crash here.
  ShowTextFile(viewer.program, "Fuzz", input.path().string());
  if (form.Visible() || !form.TextBox("TextWin").Text().empty()) std::abort();
  viewer.backend.ClearQueue();
  while (!viewer.machine.Keyboard().Take().empty()) {
  }
  return 0;
}
