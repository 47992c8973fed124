// Conversions of computed values to integers: always to the nearest, ties to even.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintmill {

// A float rounded to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4), for values
// within int's range. Both forms round in the current rounding mode, which the program
// leaves at its default, to nearest with ties to even. The SSE conversion is one
// instruction where nearbyint is a call into the maths library (GCC inlines it only
// with SSE4.1), and the damage builder rounds thousands of values.
#if defined(__SSE2__)
inline int RoundHalfEven(float value) { return _mm_cvtss_si32(_mm_set_ss(value)); }
inline int RoundHalfEven(double value) { return _mm_cvtsd_si32(_mm_set_sd(value)); }
#else
inline int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
inline int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }
#endif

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

// numerator / 2^bits rounded as RoundDivHalfEven does, for any numerator: the arithmetic
// shift is the floor and the low bits are what remains, so no division is needed.
constexpr int RoundShiftHalfEven(int numerator, int bits) {
  const int quotient = numerator >> bits;
  const int remainder = numerator & ((1 << bits) - 1);
  const int half = 1 << (bits - 1);
  return quotient + ((remainder > half) | ((remainder == half) & quotient));
}

static_assert(RoundShiftHalfEven(20, 3) == RoundDivHalfEven(20, 8) && RoundShiftHalfEven(28, 3) == 4 &&
              RoundShiftHalfEven(-20, 3) == -2 && RoundShiftHalfEven(-28, 3) == -4 &&
              RoundShiftHalfEven(-21, 3) == -3 && RoundShiftHalfEven(-19, 3) == -2 && RoundShiftHalfEven(48, 5) == 2 &&
              RoundShiftHalfEven(49, 5) == 2);

}  // namespace tintmill
