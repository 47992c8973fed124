/*
 * Computes the text and graphics DAC tables and holds the 16 attribute register values. The
 * register values are indices into the text DAC, so the two have to agree with each other. The
 * graphics table is laid out purely by the order of appending, through one running index. Both DAC
 * tables are built on first request and handed out by reference from then on.
 */
#include "platform/vga_defaults.h"

namespace tintmill::platform {
namespace {

DacTable MakeTextModeDac() {
  // The loop fills only the first 64 entries; the others stay black from this value
  // initialisation.
  DacTable dac{};
  for (int i = 0; i < 64; ++i) {
    // A channel gets 42 for its strong bit plus 21 for its weak bit, so it is 0, 21, 42 or 63 and
    // fits the DAC's 6 bits. Index 0x14 has bits 2 and 4 set, which gives red 42, green 21, blue
    // 0: brown.
    auto level = [i](int strongBit, int weakBit) {
      return static_cast<std::uint8_t>(42 * ((i >> strongBit) & 1) + 21 * ((i >> weakBit) & 1));
    };
    dac[i] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return dac;
}

// One ring of 24 hues from blue through magenta, red, yellow, green and cyan back towards
// blue; v runs from the weakest to the strongest channel value of the ring.
void AddHueRing(DacTable& dac, int& next, const std::array<std::uint8_t, 5>& v) {
  // The arguments are positions in v, not channel values.
  auto put = [&](int r, int g, int b) { dac[next++] = {v[r], v[g], v[b]}; };
  // Rising loops run 0 to 3 and falling ones 4 to 1, so each corner hue is written once and the
  // six loops add exactly 24 entries. With v = 0, 16, 31, 47, 63 the ring starts 0,0,63 then
  // 16,0,63, and ends at 0,16,63, one step short of its start.
  for (int k = 0; k < 4; ++k) put(k, 0, 4);  // red rises
  for (int k = 4; k > 0; --k) put(4, 0, k);  // blue falls
  for (int k = 0; k < 4; ++k) put(4, k, 0);  // green rises
  for (int k = 4; k > 0; --k) put(k, 4, 0);  // red falls
  for (int k = 0; k < 4; ++k) put(0, 4, k);  // blue rises
  for (int k = 4; k > 0; --k) put(0, k, 4);  // green falls
}

DacTable MakeGraphicsModeDac() {
  DacTable dac{};
  static constexpr std::array<std::array<std::uint8_t, 3>, 16> kCga = {{{0, 0, 0},
                                                                        {0, 0, 42},
                                                                        {0, 42, 0},
                                                                        {0, 42, 42},
                                                                        {42, 0, 0},
                                                                        {42, 0, 42},
                                                                        {42, 21, 0},
                                                                        {42, 42, 42},
                                                                        {21, 21, 21},
                                                                        {21, 21, 63},
                                                                        {21, 63, 21},
                                                                        {21, 63, 63},
                                                                        {63, 21, 21},
                                                                        {63, 21, 63},
                                                                        {63, 63, 21},
                                                                        {63, 63, 63}}};
  static constexpr std::array<std::uint8_t, 16> kGrey = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // Three groups of three rings, with peaks of 63, 28 and 16; within a group the rising minimum
  // makes the hues paler.
  static constexpr std::array<std::array<std::uint8_t, 5>, 9> kRings = {{{0, 16, 31, 47, 63},
                                                                         {31, 39, 47, 55, 63},
                                                                         {45, 49, 54, 58, 63},
                                                                         {0, 7, 14, 21, 28},
                                                                         {14, 17, 21, 24, 28},
                                                                         {20, 22, 24, 26, 28},
                                                                         {0, 4, 8, 12, 16},
                                                                         {8, 10, 12, 14, 16},
                                                                         {11, 12, 13, 15, 16}}};
  // The running index ends at 16 + 16 + 9 * 24 = 248. Nothing checks it against the table's 256
  // entries, and resizing one table moves everything appended after it.
  int next = 0;
  for (const auto& c : kCga) dac[next++] = {c[0], c[1], c[2]};
  for (std::uint8_t g : kGrey) dac[next++] = {g, g, g};
  for (const auto& ring : kRings) AddHueRing(dac, next, ring);
  return dac;  // entries 248..255 stay black
}

}  // namespace

const std::array<std::uint8_t, 16>& TextModeAttributeRegisters() {
  // Colour 6 goes to entry 0x14 because entry 6 would be 42,42,0, not brown. Colours 8 to 15 use
  // 0x38 to 0x3F, whose three weak bits add 21 to every channel.
  static constexpr std::array<std::uint8_t, 16> kRegs = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  return kRegs;
}

const DacTable& TextModeDac() {
  static const DacTable kDac = MakeTextModeDac();
  return kDac;
}

const DacTable& GraphicsModeDac() {
  static const DacTable kDac = MakeGraphicsModeDac();
  return kDac;
}

}  // namespace tintmill::platform
