/*
 * Checks the parts that join the machine to SDL and the desktop. The first three tests pass plain
 * values to the key, text and window mapping functions and need no window. The last two work on
 * the process's surroundings: the SDL_VIDEODRIVER variable, and a scratch folder that stands for
 * the device folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/backend_choice.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/sdl/gpu_device.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_keys.h"

namespace tintmill::platform {
namespace {

// An empty string means the key press itself yields nothing. Plain letters, space and Num Lock
// digits must answer so, because their characters arrive as text input and would otherwise be
// typed twice.
TEST(SdlKeys, KeyDownStrings) {
  using namespace keys;
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    std::string want;
  } table[] = {
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, ShiftTab()},
      {SDLK_UP, KMOD_NONE, Up()},
      {SDLK_DOWN, KMOD_NONE, Down()},
      {SDLK_LEFT, KMOD_NONE, Left()},
      {SDLK_RIGHT, KMOD_NONE, Right()},
      {SDLK_HOME, KMOD_NONE, Home()},
      {SDLK_END, KMOD_NONE, End()},
      {SDLK_PAGEUP, KMOD_NONE, PageUp()},
      {SDLK_PAGEDOWN, KMOD_NONE, PageDown()},
      {SDLK_INSERT, KMOD_NONE, Insert()},
      {SDLK_DELETE, KMOD_NONE, Delete()},
      {SDLK_F1, KMOD_NONE, F(1)},
      {SDLK_F10, KMOD_NONE, F(10)},
      {SDLK_F11, KMOD_NONE, F(11)},
      {SDLK_F12, KMOD_NONE, F(12)},
      {SDLK_a, KMOD_LALT, Alt('A')},
      {SDLK_f, KMOD_RALT, Alt('F')},
      {SDLK_q, KMOD_RALT | KMOD_MODE, ""},  // AltGr types a character instead
      {SDLK_c, KMOD_LCTRL, "\x03"},
      {SDLK_KP_8, KMOD_NONE, Up()},
      {SDLK_KP_8, KMOD_NUM, ""},  // a digit: it comes as text
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_a, KMOD_LSHIFT, ""},
      {SDLK_SPACE, KMOD_NONE, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_F1, KMOD_LALT, Extended(0x68)},
      {SDLK_LEFT, KMOD_LCTRL, Extended(0x73)},
  };
  for (const auto& row : table) {
    EXPECT_EQ(KeyDownString(row.key, row.mod), row.want) << SDL_GetKeyName(row.key) << " " << row.mod;
  }
}

// Each UTF-8 character becomes one code page byte or is dropped whole. After a broken sequence
// reading resumes at the byte that broke it: in the last case only 0xC3 is lost and the bracket is
// kept.
TEST(SdlKeys, TextInputBecomesCodePage437) {
  EXPECT_EQ(TextInputBytes("aZ 7"), "aZ 7");
  EXPECT_EQ(TextInputBytes("\xC3\xA9\xC3\xBC"), "\x82\x81");  // é ü
  EXPECT_EQ(TextInputBytes("\xC2\xB0\xCE\xB1"), "\xF8\xE0");  // ° α
  EXPECT_EQ(TextInputBytes("\xE2\x82\xAC!"), "!");            // no euro sign in CP437
  EXPECT_EQ(TextInputBytes("\xC3"), "");                      // cut short
  EXPECT_EQ(TextInputBytes("\xC3(x"), "(x");                  // a broken sequence
}

TEST(Letterbox, FitsAFourToThreeBoxAndMapsBackToDriverUnits) {
  // The height is the limit here: 900 * 4 / 3 is 1200 wide, and the 400 pixels left over make two
  // bars of 200. In the tall window the width is the limit: 800 * 3 / 4 is 600 high.
  const Box wide = Letterbox(1600, 900);
  EXPECT_EQ(wide.w, 1200);
  EXPECT_EQ(wide.h, 900);
  EXPECT_EQ(wide.x, 200);
  EXPECT_EQ(wide.y, 0);
  const Box tall = Letterbox(800, 1000);
  EXPECT_EQ(tall.w, 800);
  EXPECT_EQ(tall.h, 600);
  EXPECT_EQ(tall.y, 200);

  int x = 0, y = 0;
  // Driver units are 640 by 200 whatever the window's size. The box's offset comes off first, then
  // the rest is scaled and cut to a whole number: (1399 - 200) * 640 / 1200 is 639.
  WindowToDriver(wide, 200, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToDriver(wide, 1399, 899, x, y);
  EXPECT_EQ(x, 639);  // the right edge reads 639
  EXPECT_EQ(y, 199);
  WindowToDriver(wide, 800, 450, x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  WindowToDriver(wide, 10, 450, x, y);  // over the bars: held to the screen's edge
  EXPECT_EQ(x, 0);
  WindowToDriver(wide, 1590, 450, x, y);
  EXPECT_EQ(x, 639);
}

}  // namespace
}  // namespace tintmill::platform

namespace tintmill::platform {
namespace {

TEST(BackendChoice, WithoutADisplayTheMachineRunsHeadless) {
  // No driver at all, and SDL's drivers that open no visible window.
  for (const char* driver : {"no-such-display", "offscreen", "dummy"}) {
    // The last argument lets each pass replace the value before it. The variable outlives the
    // test, so one added after it in this process starts with "dummy" set.
    setenv("SDL_VIDEODRIVER", driver, 1);
    auto backend = CreateBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_NE(dynamic_cast<HeadlessBackend*>(backend.get()), nullptr) << driver;
  }
}

// Only a render node or NVIDIA's device counts as a GPU: a display card node alone (as a
// virtual machine's framebuffer has) leaves OpenGL on the software rasteriser.
TEST(GpuDevice, ARenderNodeOrNvidiasDeviceIsAGpu) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dev = fs::temp_directory_path() / ("tintmill-dev-" + std::to_string(::getpid()));
  const struct {
    std::vector<std::string> files;
    bool gpu;
  } cases[] = {{{}, false},
               {{"dri/card0"}, false},
               {{"dri/card0", "dri/renderD128"}, true},
               {{"nvidiactl"}, true},
               {{"nvidia-uvm"}, false}};
  for (const auto& c : cases) {
    // Starts each case from an empty folder. A renderD128 left from the third case would make the
    // last one answer true.
    fs::remove_all(dev);
    fs::create_directories(dev);
    std::string listing;
    for (const std::string& f : c.files) {
      fs::create_directories((dev / f).parent_path());
      // These are ordinary files of one zero byte, so the answer must come from the names, not
      // from the kind of file.
      std::ofstream(dev / f).put('\0');
      listing += f + " ";
    }
    EXPECT_EQ(HasGpuDevice(dev), c.gpu) << listing;
  }
  fs::remove_all(dev);
}

}  // namespace
}  // namespace tintmill::platform
