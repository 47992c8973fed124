/*
 * Renders the machine's screen as text and compares that text with a stored file. ScreenImage
 * chooses the text or graphics form by video mode, and MatchesGolden then either stores the result
 * or reads the file and reports the lines that differ. Place finds rows through the headings
 * TextImage writes, so the two must agree. A change of layout here makes stored files differ even
 * when the screen has not changed.
 */
#include "support/golden.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace tintmill::test {
namespace {

using platform::Machine;

// FNV-1a, 64 bits.
class Checksum {
 public:
  void Add(std::uint8_t byte) {
    // The byte goes in before the multiplication, which wraps modulo 2^64.
    hash_ ^= byte;
    hash_ *= 0x100000001B3ull;
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Writes one to three bytes, so c must be at most 0xFFFF; U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Hex6(const platform::DacEntry& e) {
  char text[7];
  std::snprintf(text, sizeof text, "%02x%02x%02x", e.red, e.green, e.blue);
  return text;
}

const char* Shown(bool shown) { return shown ? "shown" : "hidden"; }

std::string TextImage(const Machine& machine) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::ostringstream out;
  // Pointer coordinates are divided by 8 to give cells: Y = 50 prints as 6.
  out << "text 80x25, cursor " << machine.Video().CursorRow() << "," << machine.Video().CursorColumn() << " "
      << Shown(machine.Video().CursorVisible()) << ", pointer " << machine.Mouse().Y() / 8 << ","
      << machine.Mouse().X() / 8 << " " << Shown(machine.Mouse().PointerVisible()) << "\n";
  out << "registers";
  for (int a = 0; a < 16; ++a) {
    const int reg = machine.Video().AttributeRegister(a);
    // Two hex digits hold a register from 0 to 255; 20 prints as 14.
    out << " " << kDigits[reg >> 4] << kDigits[reg & 15];
  }
  out << "\ncolours  ";
  // The colour is looked up through its register in the DAC, so a change in either can show here.
  for (int a = 0; a < 16; ++a) out << " " << Hex6(machine.Video().Dac(machine.Video().AttributeRegister(a)));
  Checksum font;
  for (int ch = 0; ch < 256; ++ch)
    for (int row = 0; row < platform::kTextCellHeight; ++row) font.Add(machine.Video().GlyphRows(ch)[row]);
  out << "\nfont " << font.Hex() << "\ncharacters\n";
  for (int r = 0; r < platform::kTextRows; ++r) {
    std::string row;
    for (int c = 0; c < platform::kTextColumns; ++c) {
      AppendUtf8(row, platform::Cp437ToUnicode(machine.Video().Cell(r, c).ch));
    }
    // The bar makes trailing spaces at the row's end visible.
    out << row << "|\n";
  }
  // Shift 0 takes an attribute's low four bits, shift 4 its high ones: 0x1F gives f, then 1.
  for (int shift : {0, 4}) {
    out << (shift == 0 ? "foreground\n" : "background\n");
    for (int r = 0; r < platform::kTextRows; ++r) {
      std::string row;
      for (int c = 0; c < platform::kTextColumns; ++c) {
        row += kDigits[(machine.Video().Cell(r, c).attr >> shift) & 15];
      }
      out << row << "\n";
    }
  }
  return out.str();
}

std::string GraphicsImage(const Machine& machine) {
  std::ostringstream out;
  // X is halved and Y is not, so X = 320 prints as 160.
  out << "graphics 320x200, pointer " << machine.Mouse().X() / 2 << "," << machine.Mouse().Y() << " "
      << Shown(machine.Mouse().PointerVisible()) << "\n";
  Checksum dac;
  for (int i = 0; i < 256; ++i) {
    const platform::DacEntry& e = machine.Video().Dac(i);
    for (std::uint8_t v : {e.red, e.green, e.blue}) dac.Add(v);
  }
  out << "dac " << dac.Hex() << ", colours 0-7";
  for (int i = 0; i < 8; ++i) out << " " << Hex6(machine.Video().Dac(i));
  Checksum frame;
  // One checksum for 8 rows, so a mismatch narrows down where the picture changed; row 15 goes to
  // band 1. The height must be a multiple of 8 for y / 8 to stay inside.
  std::vector<Checksum> bands(platform::kScreenHeight / 8);
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      frame.Add(machine.Video().Pixel(x, y));
      bands[y / 8].Add(machine.Video().Pixel(x, y));
    }
  out << "\nframe " << frame.Hex() << "\n";
  for (std::size_t b = 0; b < bands.size(); ++b) {
    char line[64];
    std::snprintf(line, sizeof line, "rows %3zu-%3zu %s\n", 8 * b, 8 * b + 7, bands[b].Hex().c_str());
    out << line;
  }
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where line i lies: "characters row 7" within a block of rows, else "line 3".
std::string Place(const std::vector<std::string>& lines, std::size_t i) {
  // Walks up from the line before i to the nearest heading; the line below a heading is row 0.
  // With the heading at index 4, i = 12 gives row 7. Comparing before decrementing lets the
  // unsigned h reach index 0 and still end the loop.
  for (std::size_t h = std::min(i, lines.size()); h-- > 0;) {
    if (lines[h] == "characters" || lines[h] == "foreground" || lines[h] == "background") {
      return lines[h] + " row " + std::to_string(i - h - 1);
    }
  }
  return "line " + std::to_string(i + 1);
}

}  // namespace

std::string ScreenImage(const Machine& machine) {
  return machine.Video().Mode() == platform::VideoMode::Text ? TextImage(machine) : GraphicsImage(machine);
}

::testing::AssertionResult MatchesGolden(const Machine& machine, const std::filesystem::path& file) {
  const std::string actual = ScreenImage(machine);
  const char* update = std::getenv("TINTMILL_UPDATE_GOLDEN");
  // Exactly "1" rewrites the file; other values compare as usual.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure() << "no golden file " << file.string()
                                         << " (TINTMILL_UPDATE_GOLDEN=1 writes it); the screen:\n"
                                         << actual;
  }
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole text decides; the split below serves the report.
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = Lines(expected), got = Lines(actual);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the screen differs from " << file.string() << " (TINTMILL_UPDATE_GOLDEN=1 rewrites it):\n";
  // Runs to the longer text, so missing and extra lines appear with (none) on one side.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w != nullptr && g != nullptr && *w == *g) continue;
    // Located in the actual text, or in the expected one past its end.
    failure << Place(got.size() > i ? got : want, i) << "\n  expected " << (w ? *w : "(none)") << "\n  actual   "
            << (g ? *g : "(none)") << "\n";
  }
  return failure;
}

}  // namespace tintmill::test
