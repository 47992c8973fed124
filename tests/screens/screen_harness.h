// A headless machine, a workspace and a fake of the windows for driving the graphics
// screens: input is scripted, the clock is virtual, and every rest (or key poll) is watched
// so a test can see what each pass of a screen's loop left on the display.
#pragma once

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "builders/build_ui.h"
#include "builders/silent_progress.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "screens/screen_host.h"
#include "screens/screens.h"
#include "toolkit/toolkit.h"
#include "workspace/workspace.h"

namespace tintmill::test {

// Records what the screens ask of the windows, with the video mode at each call.
class FakeHost : public ScreenHost, public ErrorReporter {
 public:
  explicit FakeHost(platform::Machine& machine) : machine_(machine) {}

  void HideMainWindow() override { Note("HideMainWindow"); }
  void ShowMainWindow() override { Note("ShowMainWindow"); }
  void HideSelector() override { Note("HideSelector"); }
  void ShowSelector() override { Note("ShowSelector"); }
  void SetSelectorValue(int element, int value) override {
    Note("SetSelectorValue " + std::to_string(element) + " " + std::to_string(value));
    selector[element] = value;
  }
  int SelectorValue(int element) override { return selector[element]; }
  void SetPalLabelCaption(std::string_view caption) override { Note("SetPalLabelCaption " + std::string(caption)); }
  int MessageBox(std::string_view text, bool okCancel, std::string_view title) override {
    Note("MessageBox " + std::string(title) + (okCancel ? " OKCancel: " : " OK: ") + std::string(text));
    return answer;
  }
  void CodeError(std::string_view location) override { Note("CodeError " + std::string(location)); }
  BuildUi Builds() override { return BuildUi{progress, *this, nullptr}; }

  // Each call, prefixed "T " when the machine was in the text mode, "G " in graphics.
  std::vector<std::string> calls;
  int selector[3] = {0, 0, 0};
  int answer = 1;  // the message box's answer
  SilentProgress progress;

 private:
  void Note(std::string what) {
    calls.push_back((machine_.Video().Mode() == platform::VideoMode::Text ? "T " : "G ") + what);
  }
  platform::Machine& machine_;
};

struct ScreenRig {
  ScreenRig() : machine(backend), kit(machine), host(machine) {
    backend.OnIdle = [this](platform::Machine& m, platform::HeadlessBackend::Pumping how) {
      using Pumping = platform::HeadlessBackend::Pumping;
      if (how == Pumping::Poll) ++polls;
      if ((how == Pumping::Poll || how == Pumping::Rest) && onPass) onPass(m);
    };
  }
  ScreenContext Context() { return {machine, kit, workspace, host}; }

  platform::HeadlessBackend backend;  // scripted input, virtual clock
  // Runs before every rest or key poll delivers its event: a test sees what each pass of
  // a screen's loop left on the display.
  std::function<void(platform::Machine&)> onPass;
  int polls = 0;  // key polls, which a screen at rest makes none of
  platform::Machine machine;
  toolkit::Toolkit kit;
  Workspace workspace;
  FakeHost host;
};

}  // namespace tintmill::test

namespace tintmill::test {

// Tables that tell apart what the display shows: palette p's red channels are 4p + 1 (DAC
// value p), the base palette's 250 (DAC value 62); colour map m sends i to i + 3m + 1, so no
// map is the identity and square 0 of map m is drawn in colour 3m + 1.
inline void FillDistinctTables(Workspace& ws) {
  for (int p = 0; p < kPalettes; ++p)
    for (int i = 0; i < kColours; ++i)
      ws.PalTable[p][i] = {static_cast<std::uint8_t>(4 * p + 1), static_cast<std::uint8_t>(i),
                           static_cast<std::uint8_t>(255 - i)};
  for (int i = 0; i < kColours; ++i)
    ws.BasePal[i] = {250, static_cast<std::int16_t>(255 - i), static_cast<std::int16_t>(i),
                     static_cast<std::int16_t>(i)};
  for (int m = 0; m < kColourMaps; ++m)
    for (int i = 0; i < kColours; ++i) ws.ColourMaps[m][i] = static_cast<std::uint8_t>(i + 3 * m + 1);
}

inline constexpr int kShowsBase = -1;
inline constexpr int kShowsOther = -2;

// The palette of the table the DAC holds (as the screens send it, channels divided by 4),
// kShowsBase for the base palette, kShowsOther for anything else.
inline int ShownPalette(const platform::Machine& machine, const Workspace& ws) {
  auto matches = [&](auto channelsOf) {
    for (int i = 0; i < kColours; ++i) {
      const auto [r, g, b] = channelsOf(i);
      const platform::DacEntry& dac = machine.Video().Dac(i);
      if (dac.red != r / 4 || dac.green != g / 4 || dac.blue != b / 4) return false;
    }
    return true;
  };
  for (int p = 0; p < kPalettes; ++p)
    if (matches([&](int i) {
          const Rgb& c = ws.PalTable[p][i];
          return std::array<int, 3>{c[0], c[1], c[2]};
        }))
      return p;
  if (matches([&](int i) {
        const PalEntry& c = ws.BasePal[i];
        return std::array<int, 3>{c.Red, c.Green, c.Blue};
      }))
    return kShowsBase;
  return kShowsOther;
}

// Whether the graphics screen shows text at (row, column), counted from 1, in that colour:
// each cell is compared with the same text written on a fresh screen.
inline bool TextAt(const platform::Machine& machine, int row, int column, std::string_view text, std::uint8_t colour) {
  platform::HeadlessBackend backend;
  auto reference = std::make_unique<platform::Machine>(backend);
  reference->SetGraphicsMode();
  reference->Video().SetTextColour(colour);
  reference->Video().Locate(row, column);
  reference->Video().Print(text, false);
  const int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
  for (int x = x0; x < x0 + 8 * static_cast<int>(text.size()); ++x)
    for (int y = y0; y < y0 + 8; ++y)
      if (machine.Video().Pixel(x, y) != reference->Video().Pixel(x, y)) return false;
  return true;
}

// Writes the screen to $TINTMILL_SCREENSHOTS/name.png when that folder is given.
void MaybeWriteScreenshot(const platform::Machine& machine, const std::string& name);

}  // namespace tintmill::test
