// The run time's pseudo-random generator: a 64-bit linear congruential
// generator whose top bits are used, seeded through a mixing step so that
// neighbouring seeds (clock seconds) give unrelated sequences.
#pragma once

#include <cstdint>

namespace velmora::platform {

class Generator {
 public:
  Generator() { seed(0); }

  void seed(std::uint64_t seed) {
    // splitmix64's finaliser.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    state_ = z ^ (z >> 31);
  }

  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_;
  }

  // 0..32767: the top 15 bits.
  int next15() { return static_cast<int>(next() >> 49); }
  // [0, 1) with 53 bits.
  double next_real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_ = 0;
};

// The run time's two sequences, each seeded on its own.
struct RandomNumbers {
  Generator integers;  // rand / srand
  Generator reals;     // random_real, random_below, randomize
};

}  // namespace velmora::platform
