// The run time's clock seconds and random numbers.
#include <ctime>

#include "state.h"
#include "velmora/runtime.h"

namespace velmora {

using platform::state;

int rand() { return state().random.integers.next15(); }

void srand(unsigned seed) { state().random.integers.seed(seed); }

// With a seed in the settings the clock stands still at it: seed 7 makes each call give 7, so a
// program that seeds from time() draws the same numbers again.
std::time_t time(std::time_t* out) {
  const auto& seed = state().settings.seed;
  const std::time_t now = seed ? static_cast<std::time_t>(*seed) : std::time(nullptr);
  if (out != nullptr) *out = now;
  return now;
}

double random_real() { return state().random.reals.next_real(); }

int random_below(int n) {
  if (n <= 0) return 0;
  // The cast drops the fraction: for n = 6 a draw of 0.5 gives 3.
  return static_cast<int>(random_real() * n);
}

void randomize() { state().random.reals.seed(static_cast<std::uint64_t>(velmora::time(nullptr))); }

}  // namespace velmora
