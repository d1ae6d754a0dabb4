// Homogeneous four-component vectors: (x, y, z, 1) for a point, and the
// position a vector stands for is (X/W, Y/W, Z/W).
#pragma once

#include "velmora/runtime.h"

struct Vector4 {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double W = 0.0;

  // Components by number: 1 X, 2 Y, 3 Z, 4 W; run-time error 201 otherwise.
  constexpr double& operator[](int i) { return this->*component(i); }
  constexpr const double& operator[](int i) const { return this->*component(i); }

  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;

 private:
  static constexpr double Vector4::*component(int i) {
    constexpr double Vector4::*components[4] = {&Vector4::X, &Vector4::Y, &Vector4::Z, &Vector4::W};
    if (i < 1 || i > 4) velmora::RunError(velmora::RangeCheck);
    return components[i - 1];
  }
};
