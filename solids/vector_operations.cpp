#include "solids/vector_operations.h"

#include "real_checks.h"

using velmora::solids::checked;
using velmora::solids::divided;

namespace {

// Row times column, the products added in order from the first.
double Dot(const Vector4& row, const Vector4& column) {
  double sum = 0.0;
  sum += row.X * column.X;
  sum += row.Y * column.Y;
  sum += row.Z * column.Z;
  sum += row.W * column.W;
  return checked(sum);
}

// The columns of M, as rows.
Matrix4 Transposed(const Matrix4& M) {
  const Vector4(&r)[4] = M.Rows;
  return {{{r[0].X, r[1].X, r[2].X, r[3].X},
           {r[0].Y, r[1].Y, r[2].Y, r[3].Y},
           {r[0].Z, r[1].Z, r[2].Z, r[3].Z},
           {r[0].W, r[1].W, r[2].W, r[3].W}}};
}

}  // namespace

void TransformVector(Matrix4 M, Vector4 P, Vector4& R) {
  R = {Dot(M.Rows[0], P), Dot(M.Rows[1], P), Dot(M.Rows[2], P), Dot(M.Rows[3], P)};
}

void MultiplyMatrix(Matrix4 A, Matrix4 B, Matrix4& R) {
  const Matrix4 columns = Transposed(B);
  const Vector4(&c)[4] = columns.Rows;
  for (int i = 0; i < 4; ++i) {
    const Vector4& row = A.Rows[i];
    R.Rows[i] = {Dot(row, c[0]), Dot(row, c[1]), Dot(row, c[2]), Dot(row, c[3])};
  }
}

void Difference(Vector4 A, Vector4 B, Vector4& R) {
  R.X = checked(divided(A.X, A.W) - divided(B.X, B.W));
  R.Y = checked(divided(A.Y, A.W) - divided(B.Y, B.W));
  R.Z = checked(divided(A.Z, A.W) - divided(B.Z, B.W));
  R.W = 1.0;
}

void CrossProduct(Vector4 A, Vector4 B, Vector4& R) {
  R.X = checked(A.Y * B.Z - A.Z * B.Y);
  R.Y = checked(A.Z * B.X - A.X * B.Z);
  R.Z = checked(A.X * B.Y - A.Y * B.X);
  R.W = checked(A.W * B.W);
}
