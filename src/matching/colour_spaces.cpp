/*
 * Converts colours between encoded sRGB, linear light, CIELAB and Oklab. Input on the 0..255 scale
 * goes through LinearFromSrgb first, and its result feeds CielabFromLinear or OklabFromLinear;
 * LinearFromOklab runs the Oklab path backwards. Coords serves as a plain triple for intermediate
 * XYZ and LMS values too, so its L, a and b then mean first, second and third component. The one
 * piece of shared state is a table of linear values, filled on first use and only read afterwards.
 */
#include "matching/colour_spaces.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tintmill {
namespace {

// sRGB (linear) to CIE XYZ, and the white it maps (1, 1, 1) to.
constexpr double kToXyz[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                 {0.2126729, 0.7151522, 0.0721750},
                                 {0.0193339, 0.1191920, 0.9503041}};
// Row sums, so linear (1, 1, 1) divides to ratios of 1 and comes out as L* 100 with a* and b* 0; a
// white rounded separately would leave greys slightly tinted.
constexpr double kWhiteX = kToXyz[0][0] + kToXyz[0][1] + kToXyz[0][2];
constexpr double kWhiteY = kToXyz[1][0] + kToXyz[1][1] + kToXyz[1][2];
constexpr double kWhiteZ = kToXyz[2][0] + kToXyz[2][1] + kToXyz[2][2];

// CIELAB's f: the cube root above (6/29)^3, a line below it.
double LabF(double t) {
  // The pieces meet at t = (6/29)^3, where both give 6/29. At t = 0 the line gives 4/29, which
  // makes L* 116 * 4/29 - 16 = 0.
  constexpr double kDelta = 6.0 / 29.0;
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

// Oklab's matrices: XYZ to LMS (M1), linear sRGB to LMS (M1 with the sRGB matrix),
// and the cube roots of LMS to Lab (M2).
constexpr double kXyzToLms[3][3] = {{0.8189330101, 0.3618667424, -0.1288597137},
                                    {0.0329845436, 0.9293118715, 0.0361456387},
                                    {0.0482003018, 0.2643662691, 0.6338517070}};
constexpr double kRgbToLms[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                    {0.2119034982, 0.6806995451, 0.1073969566},
                                    {0.0883024619, 0.2817188376, 0.6299787005}};
constexpr double kLmsToLab[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                    {1.9779984951, -2.4285922050, 0.4505937099},
                                    {0.0259040371, 0.7827717662, -0.8086757660}};
// The inverses, as Ottosson publishes them.
constexpr double kLabToLms[3][3] = {{1.0, 0.3963377774, 0.2158037573},
                                    {1.0, -0.1055613458, -0.0638541728},
                                    {1.0, -0.0894841775, -1.2914855480}};
constexpr double kLmsToRgb[3][3] = {{4.0767416621, -3.3077115913, 0.2309699292},
                                    {-1.2684380046, 2.6097574011, -0.3413193965},
                                    {-0.0041960863, -0.7034186147, 1.7076147010}};

Coords Times(const double (&m)[3][3], double x, double y, double z) {
  return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
          m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

// cbrt keeps the sign of a negative LMS value, where pow with a fractional exponent would give
// NaN.
Coords OklabFromLms(const Coords& lms) {
  return Times(kLmsToLab, std::cbrt(lms.L), std::cbrt(lms.a), std::cbrt(lms.b));
}

}  // namespace

double LinearFromEncoded(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Negative input takes the linear branch, so pow gets no negative base.
double EncodedFromLinear(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

namespace {

// LinearFromEncoded(v / 255.0) of each integer channel: the doubles pow gives, once.
const std::array<double, 256>& LinearOfIntegers() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v) linear[v] = LinearFromEncoded(v / 255.0);
    return linear;
  }();
  return table;
}

}  // namespace

LinearRgb LinearFromSrgb(double red, double green, double blue) {
  const std::array<double, 256>& table = LinearOfIntegers();
  auto channel = [&table](double v) {
    v = std::clamp(v, 0.0, 255.0);
    if (v >= 0 && v <= 255 && !std::signbit(v)) {  // not NaN, nor -0 (whose sign pow keeps)
      const int whole = static_cast<int>(v);
      // 128.0 reads table[128]; 127.5 truncates to 127, differs, and is computed below by the same
      // formula that filled the table.
      if (whole == v) return table[whole];
    }
    return LinearFromEncoded(v / 255.0);
  };
  return {channel(red), channel(green), channel(blue)};
}

Coords CielabFromLinear(const LinearRgb& rgb) {
  const Coords xyz = Times(kToXyz, rgb.Red, rgb.Green, rgb.Blue);
  const double fx = LabF(xyz.L / kWhiteX), fy = LabF(xyz.a / kWhiteY), fz = LabF(xyz.b / kWhiteZ);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Coords OklabFromXyz(double x, double y, double z) { return OklabFromLms(Times(kXyzToLms, x, y, z)); }

Coords OklabFromLinear(const LinearRgb& rgb) { return OklabFromLms(Times(kRgbToLms, rgb.Red, rgb.Green, rgb.Blue)); }

// Nothing is clamped: an Oklab colour outside the sRGB gamut gives channels below 0 or above 1.
LinearRgb LinearFromOklab(const Coords& lab) {
  const Coords root = Times(kLabToLms, lab.L, lab.a, lab.b);
  const Coords rgb = Times(kLmsToRgb, root.L * root.L * root.L, root.a * root.a * root.a, root.b * root.b * root.b);
  return {rgb.L, rgb.a, rgb.b};
}

}  // namespace tintmill
