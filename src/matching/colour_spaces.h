// Colour spaces of the perceptual metrics, in double precision. Channels of sRGB are
// given on the 0..255 scale of the palettes; the white point is D65 throughout.
#pragma once

namespace tintmill {

struct Coords {
  double L = 0, a = 0, b = 0;  // CIELAB L*, a*, b*; Oklab L, a, b; or sRGB R, G, B
};

struct LinearRgb {
  double Red = 0, Green = 0, Blue = 0;  // linear light, 0..1
};

// The sRGB transfer function (IEC 61966-2-1) on 0..1 values, both ways.
double LinearFromEncoded(double encoded);
double EncodedFromLinear(double linear);

// 0..255 channels, clamped to that range first, to linear light.
LinearRgb LinearFromSrgb(double red, double green, double blue);

// CIELAB (1976) from linear sRGB through CIE XYZ, with the D65 white of the sRGB matrix.
Coords CielabFromLinear(const LinearRgb& rgb);

// Oklab (Ottosson 2020), from CIE XYZ (D65, Y of white 1) and from linear sRGB.
Coords OklabFromXyz(double x, double y, double z);
Coords OklabFromLinear(const LinearRgb& rgb);
LinearRgb LinearFromOklab(const Coords& lab);

}  // namespace tintmill
