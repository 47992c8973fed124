// tintmill-platform-demo: the emulated PC in its window.
//
// A text screen in remapped colours that reports keys and the mouse; Enter switches to a
// 320 x 200 picture whose palette is sent whole on every pass of a polling loop, the way
// the effect previews do (Enter flashes it, Esc goes back). Esc on the text screen or
// closing the window ends it.
//
//   tintmill-platform-demo [--graphics] [--seconds N] [--png FILE]
//
// --graphics starts in the picture's loop, --seconds N ends after N seconds of clock,
// --png FILE writes the last screen through the shared renderer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend_choice.h"
#include "platform/headless/png_writer.h"
#include "platform/machine.h"

namespace {

using tintmill::platform::Machine;

struct Options {
  bool graphics = false;
  double seconds = 0;  // 0: until the user ends it
  std::string png;
};

void SetDac(Machine& m, int index, int r, int g, int b) {
  m.OutPort(0x3C8, static_cast<std::uint8_t>(index));
  m.OutPort(0x3C9, static_cast<std::uint8_t>(r));
  m.OutPort(0x3C9, static_cast<std::uint8_t>(g));
  m.OutPort(0x3C9, static_cast<std::uint8_t>(b));
}

std::string Describe(const std::string& key) {
  std::string s;
  char buffer[8];
  for (unsigned char c : key) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", s.empty() ? "" : " ", c);
    s += buffer;
  }
  return s;
}

void DrawTextScreen(Machine& m) {
  m.SetTextMode(80);
  m.RemapAttributePalette();
  // A colour scheme of the program's kind: purple desktop, white panel, dark blue text.
  SetDac(m, 15, 63, 63, 63);
  SetDac(m, 1, 0, 0, 20);
  SetDac(m, 2, 25, 0, 25);
  SetDac(m, 8, 24, 24, 32);
  SetDac(m, 7, 42, 42, 42);
  SetDac(m, 4, 45, 0, 45);
  SetDac(m, 5, 63, 0, 10);
  SetDac(m, 0, 15, 0, 15);
  SetDac(m, 9, 63, 32, 0);
  SetDac(m, 10, 0, 50, 20);
  SetDac(m, 11, 10, 30, 63);
  SetDac(m, 12, 40, 10, 5);
  SetDac(m, 13, 50, 50, 0);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) m.PutCell(r, c, 0xB0, 0x07);
  m.PutText(0, 0, std::string(80, ' '), 0x2F);
  m.PutText(0, 27, "Tintmill platform demo", 0x2F);
  const int top = 4, left = 10, width = 60, height = 15;
  for (int r = top; r < top + height; ++r) {
    for (int c = left; c < left + width; ++c) {
      const bool edgeRow = r == top || r == top + height - 1, edgeCol = c == left || c == left + width - 1;
      std::uint8_t ch = ' ';
      if (edgeRow && edgeCol) {
        ch = r == top ? (c == left ? 0xC9 : 0xBB) : (c == left ? 0xC8 : 0xBC);
      } else if (edgeRow) {
        ch = 0xCD;
      } else if (edgeCol) {
        ch = 0xBA;
      }
      m.PutCell(r, c, ch, 0xF1);
    }
    m.PutCell(r, left + width, ' ', 0x00);  // shadow
  }
  m.PutText(top + height, left + 1, std::string(width, ' '), 0x00);
  m.PutText(top + 2, left + 3, "Text colours 0 to 15 through the remapped DAC:", 0xF1);
  for (int a = 0; a < 16; ++a) {
    m.PutText(top + 4, left + 3 + a * 3, "\xDB\xDB", static_cast<std::uint8_t>(0xF0 | a));
    m.PutText(top + 5, left + 3 + a * 3, std::to_string(a), 0xF1);
  }
  m.PutText(top + 7, left + 3, "Swatches 9 to 13:", 0xF1);
  for (int a = 9; a <= 13; ++a) {
    m.PutText(top + 7, left + 22 + (a - 9) * 5, "\xDB\xDB\xDB\xDB", static_cast<std::uint8_t>(0xF0 | a));
  }
  m.PutText(top + 9, left + 3, "Enter: picture   Esc: quit   type: shows the key", 0xF4);
  m.PutText(top + 11, left + 3, "Last key:", 0xF1);
  m.PutText(top + 12, left + 3, "Mouse:", 0xF1);
  m.SetCursor(top + 11, left + 13, true);
  m.Mouse().Reset();
  m.Mouse().Show();
}

void ShowStatus(Machine& m, const std::string& lastKey) {
  const tintmill::platform::MouseState mouse = m.Mouse().State();
  char line[96];
  std::snprintf(line, sizeof line, "x %3d  y %3d  buttons %d  cell %2d,%2d      ", mouse.x, mouse.y, mouse.buttons,
                mouse.y / 8, mouse.x / 8);
  m.PutText(16, 20, line, 0xF1);
  m.PutText(15, 23, (Describe(lastKey) + "            ").substr(0, 12), 0xF5);
}

// A picture of rings and bands over colours 16..255 and the palette that colours it.
std::vector<std::uint8_t> MakePicture() {
  std::vector<std::uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double dx = x - 160, dy = (y - 100) * 1.2;
      const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy) / 6.0) % 8;
      const int shade = (x * 30) / 320;
      pixels[y * 320 + x] = static_cast<std::uint8_t>(16 + ring * 30 + shade);
    }
  }
  return pixels;
}

std::vector<std::uint8_t> MakePalette(int redFlash) {
  std::vector<std::uint8_t> dac(768);
  static constexpr int kHues[8][3] = {{63, 20, 10}, {60, 50, 10}, {20, 55, 15}, {10, 50, 50},
                                      {15, 25, 63}, {45, 15, 60}, {55, 55, 55}, {40, 28, 15}};
  for (int i = 0; i < 256; ++i) {
    int r = 0, g = 0, b = 0;
    if (i >= 16 && i < 256) {
      const int ring = (i - 16) / 30, shade = (i - 16) % 30;
      if (ring < 8) {
        r = kHues[ring][0] * (shade + 4) / 34;
        g = kHues[ring][1] * (shade + 4) / 34;
        b = kHues[ring][2] * (shade + 4) / 34;
      }
    }
    if (i == 4) r = g = b = 63;  // the hint text
    r += (63 - r) * redFlash / 10;
    dac[i * 3] = static_cast<std::uint8_t>(r);
    dac[i * 3 + 1] = static_cast<std::uint8_t>(g * (10 - redFlash) / 10);
    dac[i * 3 + 2] = static_cast<std::uint8_t>(b * (10 - redFlash) / 10);
  }
  return dac;
}

// The previews' kind of loop: poll a key, send the whole palette, again, with no pause.
// Returns false when the program should end.
bool RunPictureLoop(Machine& m, const Options& options, float endTime) {
  m.SetGraphicsMode();
  const std::vector<std::uint8_t> picture = MakePicture();
  m.DrawPicture(0, 0, 320, 200, picture.data());
  m.SetTextColour(4);
  m.Locate(23, 5);
  m.Print("Press Enter to flash, Esc returns.", true);
  std::vector<std::vector<std::uint8_t>> palettes;
  for (int k = 0; k <= 8; ++k) palettes.push_back(MakePalette(k));
  int flash = 0;
  float stepStart = 0;
  long passes = 0;
  for (;;) {
    const std::string key = m.PollKey();
    if (m.CloseRequested()) return false;
    if (key == "\x1b") return true;
    if (key == "\r") {
      flash = 8;
      stepStart = m.Clock();
    }
    const float now = m.Clock();
    if (options.seconds > 0 && now >= endTime) {
      std::printf("%ld passes\n", passes);
      return false;
    }
    const int p = flash;
    if (flash > 0 && now > stepStart + 0.15f) {
      --flash;
      stepStart = now;
    }
    m.OutPort(0x3C8, 0);
    for (std::uint8_t v : palettes[p]) m.OutPort(0x3C9, v);
    ++passes;
  }
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--graphics") == 0) {
      o.graphics = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      o.seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      o.png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--graphics] [--seconds N] [--png FILE]\n", argv[0]);
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

int Run(Machine& m, const Options& options) {
  const float endTime = m.Clock() + static_cast<float>(options.seconds);
  m.backend().SetWaiter("the demo's text screen");
  bool running = true;
  if (options.graphics) running = RunPictureLoop(m, options, endTime);
  if (running) DrawTextScreen(m);
  std::string lastKey;
  while (running) {
    ShowStatus(m, lastKey);
    m.Pump(true);
    if (m.CloseRequested()) break;
    if (options.seconds > 0 && m.Clock() >= endTime) break;
    for (std::string key = m.TakeKey(); !key.empty(); key = m.TakeKey()) {
      lastKey = key;
      if (key == "\x1b") running = false;
      if (key == "\r") {
        running = RunPictureLoop(m, options, endTime);
        if (running) DrawTextScreen(m);
      }
    }
    tintmill::platform::MouseEvent event;
    while (m.NextMouseEvent(event)) {
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  auto backend = tintmill::platform::CreateBackend();
  Machine m(*backend);
  int status = 0;
  try {
    status = Run(m, options);
  } catch (const tintmill::platform::InputStarved& e) {
    // Without a display the headless machine has no input to give.
    std::fprintf(stderr, "tintmill-platform-demo: no display; %s\n", e.what());
    status = 1;
  }
  try {
    if (!options.png.empty()) tintmill::platform::WritePng(m, options.png);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tintmill-platform-demo: %s\n", e.what());
    status = 1;
  }
  return status;
}
