// Placing matrices of the solid kit that tests build by hand.
#pragma once

#include <solids/matrix4.h>

namespace velmora::test_support {

// Moves by (tx, ty, tz).
inline Matrix4 Translation(double tx, double ty, double tz) {
  Matrix4 M = IdentityMatrix;
  M[1][4] = tx;
  M[2][4] = ty;
  M[3][4] = tz;
  return M;
}

// Perspective along z: W becomes 1 - d z.
inline Matrix4 Perspective(double d) {
  Matrix4 M = IdentityMatrix;
  M[4][3] = -d;
  return M;
}

}  // namespace velmora::test_support
