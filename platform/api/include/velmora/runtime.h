// Keyboard, delay, clock, random numbers and run-time errors.
// Each kbhit and each delay is a frame: the visual page is shown and key
// events are taken in, paced by VELMORA_FPS.
#pragma once

#include <cstdint>
#include <ctime>
#include <source_location>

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
[[noreturn]] void RunError(int code, std::source_location where = std::source_location::current());

// Real arithmetic with the run time's checks: a / b (200 when b is 0,
// 205 when the quotient overflows); a finite check (205); rounding to the
// nearest integer, halves away from zero (207 when |x| >= 2^31 or x is NaN).
double RealDivide(double a, double b, std::source_location where = std::source_location::current());
double CheckReal(double x, std::source_location where = std::source_location::current());
std::int32_t RoundReal(double x, std::source_location where = std::source_location::current());
// A value stored into a 16-bit field: 201 outside -32768..32767.
std::int16_t CheckInt16(std::int64_t v, std::source_location where = std::source_location::current());

}  // namespace velmora
