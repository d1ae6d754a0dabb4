// Keyboard, delay, clock, random numbers and run-time errors.
// Each kbhit and each delay is a frame: the visual page is shown and key
// events are taken in, paced by VELMORA_FPS.
#pragma once

#include <cmath>
#include <cstdint>
#include <ctime>
#include "velmora/source_location.h"

// True when a key is waiting; the key stays waiting.
int kbhit();
// Waits for a key and removes it. Extended keys come as 0, then their code.
int getch();
// Returns after about ms milliseconds; key presses do not shorten it.
void delay(unsigned ms);

// The generator names clash with the C library's, so they live here.
namespace velmora {

// Integers 0..32767 from a generator of our own.
int rand();
void srand(unsigned seed);
// Seconds of the clock, or VELMORA_SEED when it is set.
std::time_t time(std::time_t* out);

// The real-number generator: a fixed starting state until randomize().
double random_real();                  // uniform in [0, 1)
int random_below(int n);               // uniform in 0..n-1; 0 when n <= 0
void randomize();                      // seeds from the clock (VELMORA_SEED)

// Run-time error numbers.
enum RunErrorCode : int {
  DivisionByZero = 200,
  RangeCheck = 201,
  HeapOverflow = 203,
  InvalidPointer = 204,
  FloatingPointOverflow = 205,
  InvalidFloatingPointOperation = 207,
};

// Writes "Runtime error N at PLACE" to the standard error stream, leaves the
// screen usable, finishes the recording and exits with status N.
[[noreturn, gnu::cold]] void RunError(int code,
                                      source_location where = source_location::current());

namespace detail {
// RoundReal for the values near and beyond the 32-bit limits, and NaN.
std::int32_t round_real_at_limits(double x, source_location where);
}  // namespace detail

// Real arithmetic with the run time's checks: a / b (200 when b is 0,
// 205 when the quotient overflows); a finite check (205); rounding to the
// nearest integer, halves away from zero (207 when |x| >= 2^31 or x is NaN).
// Inline: the programs call them for every coordinate they compute.
inline double CheckReal(double x, source_location where = source_location::current()) {
  if (!std::isfinite(x)) [[unlikely]] RunError(FloatingPointOverflow, where);
  return x;
}

inline double RealDivide(double a, double b,
                         source_location where = source_location::current()) {
  if (b == 0) [[unlikely]] RunError(DivisionByZero, where);
  return CheckReal(a / b, where);
}

inline std::int32_t RoundReal(double x, source_location where = source_location::current()) {
  // Well inside the range, truncation and the fraction it leaves are exact,
  // so halves are recognised exactly (x + 0.5 is not: 0.49999999999999994).
  if (x > -2147483647.0 && x < 2147483647.0) [[likely]] {
    const auto whole = static_cast<std::int32_t>(x);
    const double fraction = x - whole;
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
  }
  return detail::round_real_at_limits(x, where);
}

// A value stored into a 16-bit field: 201 outside -32768..32767.
inline std::int16_t CheckInt16(std::int64_t v,
                               source_location where = source_location::current()) {
  if (v < -32768 || v > 32767) [[unlikely]] RunError(RangeCheck, where);
  return static_cast<std::int16_t>(v);
}

}  // namespace velmora
