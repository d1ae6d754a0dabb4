#include <solids/vector_operations.h>

#include "operation_values.h"
#include "real_checks.h"

using velmora::solids::checked;
using velmora::solids::divided;

namespace {

// sum += s * v, component by component.
void AddScaled(Vector4& sum, double s, const Vector4& v) {
  sum.X += s * v.X;
  sum.Y += s * v.Y;
  sum.Z += s * v.Z;
  sum.W += s * v.W;
}

// v when all four components are finite; otherwise run-time error 205.
const Vector4& Checked(const Vector4& v) {
  checked(v.X);
  checked(v.Y);
  checked(v.Z);
  checked(v.W);
  return v;
}

// Row a times every column of B, found as the rows of B weighted by the
// components of a. Each component gets the products in order from the first
// onto 0, the same sum as a row-times-column dot product, but the four
// columns are worked on side by side.
Vector4 RowTimes(const Vector4& a, const Matrix4& B) {
  Vector4 sum{0.0, 0.0, 0.0, 0.0};
  AddScaled(sum, a.X, B.Rows[0]);
  AddScaled(sum, a.Y, B.Rows[1]);
  AddScaled(sum, a.Z, B.Rows[2]);
  AddScaled(sum, a.W, B.Rows[3]);
  return sum;
}

// The position of a minus that of b along one axis, a's quotient taken first.
double Apart(double a, double aw, double b, double bw) {
  const double from = divided(a, aw);
  return checked(from - divided(b, bw));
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

namespace velmora::solids {

Vector4 Transformed(const Matrix4& M, const Vector4& P) {
  // M x P as a row: P times the transpose of M.
  return Checked(RowTimes(P, Transposed(M)));
}

Matrix4 Product(const Matrix4& A, const Matrix4& B) {
  const Matrix4 product{{RowTimes(A.Rows[0], B), RowTimes(A.Rows[1], B), RowTimes(A.Rows[2], B),
                         RowTimes(A.Rows[3], B)}};
  for (const Vector4& row : product.Rows) Checked(row);
  return product;
}

Vector4 DifferenceOf(const Vector4& A, const Vector4& B) {
  return {Apart(A.X, A.W, B.X, B.W), Apart(A.Y, A.W, B.Y, B.W), Apart(A.Z, A.W, B.Z, B.W), 1.0};
}

Vector4 CrossProductOf(const Vector4& A, const Vector4& B) {
  return {checked(A.Y * B.Z - A.Z * B.Y), checked(A.Z * B.X - A.X * B.Z), checked(A.X * B.Y - A.Y * B.X),
          checked(A.W * B.W)};
}

}  // namespace velmora::solids

void TransformVector(const Matrix4& M, const Vector4& P, Vector4& R) { R = velmora::solids::Transformed(M, P); }

void MultiplyMatrix(const Matrix4& A, const Matrix4& B, Matrix4& R) { R = velmora::solids::Product(A, B); }

void Difference(const Vector4& A, const Vector4& B, Vector4& R) { R = velmora::solids::DifferenceOf(A, B); }

void CrossProduct(const Vector4& A, const Vector4& B, Vector4& R) { R = velmora::solids::CrossProductOf(A, B); }
