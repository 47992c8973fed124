// Conversions of computed values to integers: always to the nearest, ties to even.
#pragma once

#include <cmath>

namespace tintmill {

// A float rounded to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
inline int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
inline int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// numerator / denominator computed exactly and rounded to the nearest integer, ties to
// even. denominator must be positive.
constexpr int RoundDivHalfEven(int numerator, int denominator) {
  int quotient = numerator / denominator;
  int remainder = numerator % denominator;
  if (remainder < 0) {  // make the quotient the floor
    quotient -= 1;
    remainder += denominator;
  }
  const int twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && (quotient & 1) != 0)) quotient += 1;
  return quotient;
}

}  // namespace tintmill
