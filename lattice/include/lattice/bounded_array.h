// An array indexed First..Last, as the scene's tables are declared; an index
// outside that range stops the program with run-time error 201.
#pragma once

#include <cstddef>

#include "velmora/runtime.h"

template <class T, int First, int Last>
struct BoundedArray {
  static_assert(First <= Last);
  T Items[Last - First + 1];

  constexpr T& operator[](int i) { return Items[offset(i)]; }
  constexpr const T& operator[](int i) const { return Items[offset(i)]; }

 private:
  static constexpr std::size_t offset(int i) {
    if (i < First || i > Last) velmora::RunError(velmora::RangeCheck);
    return static_cast<std::size_t>(i - First);
  }
};
