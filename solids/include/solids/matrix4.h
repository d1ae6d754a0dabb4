// 4 x 4 transformation matrices, indexed [row][column] from 1, stored row by
// row. Vectors are columns: M x P. In a placing matrix, rows 1..3 of column 4
// hold the translation and row 4 the perspective terms.
#pragma once

#include <solids/vector4.h>

struct Matrix4 {
  Vector4 Rows[4];

  // Row 1..4, itself indexed 1..4 by column; run-time error 201 otherwise.
  constexpr Vector4& operator[](int row) { return Rows[checked_row(row)]; }
  constexpr const Vector4& operator[](int row) const { return Rows[checked_row(row)]; }

  friend constexpr bool operator==(const Matrix4&, const Matrix4&) = default;

 private:
  static constexpr int checked_row(int row) {
    if (row < 1 || row > 4) velmora::RunError(velmora::RangeCheck);
    return row - 1;
  }
};

// Every matrix a program builds starts as a copy of this one.
inline constexpr Matrix4 IdentityMatrix{{
    {1.0, 0.0, 0.0, 0.0},
    {0.0, 1.0, 0.0, 0.0},
    {0.0, 0.0, 1.0, 0.0},
    {0.0, 0.0, 0.0, 1.0},
}};
