// Conversions of computed values to integers: always to the nearest, ties to even.
#pragma once

#include <cmath>

namespace tintmill {

// A float rounded to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
inline int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
inline int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// numerator / denominator computed exactly and rounded to the nearest integer, ties to
// even. denominator must be positive.
// Without branches: the builders call it for thousands of values whose rounding
// direction cannot be predicted.
constexpr int RoundDivHalfEven(int numerator, int denominator) {
  int quotient = numerator / denominator;
  int remainder = numerator % denominator;
  const int negative = remainder < 0;  // make the quotient the floor
  quotient -= negative;
  remainder += negative * denominator;
  const int twice = 2 * remainder;
  quotient += (twice > denominator) | ((twice == denominator) & quotient);  // a tie goes to the even one
  return quotient;
}

static_assert(RoundDivHalfEven(5, 2) == 2 && RoundDivHalfEven(7, 2) == 4 && RoundDivHalfEven(-5, 2) == -2 &&
              RoundDivHalfEven(-7, 2) == -4 && RoundDivHalfEven(-6, 4) == -2 && RoundDivHalfEven(10, 4) == 2 &&
              RoundDivHalfEven(11, 4) == 3 && RoundDivHalfEven(-11, 4) == -3);

}  // namespace tintmill
