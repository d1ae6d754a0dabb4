#include "solids/vector_operations.h"

#include "real_checks.h"

using velmora::RealDivide;
using velmora::solids::checked;

void TransformVector(Matrix4 M, Vector4 P, Vector4& R) {
  for (int i = 1; i <= 4; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= 4; ++j) sum += M[i][j] * P[j];
    R[i] = checked(sum);
  }
}

void MultiplyMatrix(Matrix4 A, Matrix4 B, Matrix4& R) {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= 4; ++k) sum += A[i][k] * B[k][j];
      R[i][j] = checked(sum);
    }
  }
}

void Difference(Vector4 A, Vector4 B, Vector4& R) {
  for (int i = 1; i <= 3; ++i) R[i] = checked(RealDivide(A[i], A.W) - RealDivide(B[i], B.W));
  R.W = 1.0;
}

void CrossProduct(Vector4 A, Vector4 B, Vector4& R) {
  R.X = checked(A.Y * B.Z - A.Z * B.Y);
  R.Y = checked(A.Z * B.X - A.X * B.Z);
  R.Z = checked(A.X * B.Y - A.Y * B.X);
  R.W = checked(A.W * B.W);
}
