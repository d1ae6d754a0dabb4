// The four operations of the kit. Each result is complete before it is
// stored, so it may be the same variable as an input. A result beyond the
// range of the reals stops the program with run-time error 205.
#pragma once

#include <solids/matrix4.h>
#include <solids/vector4.h>

// R := M x P.
void TransformVector(const Matrix4& M, const Vector4& P, Vector4& R);
// R := A x B: B acts first, then A.
void MultiplyMatrix(const Matrix4& A, const Matrix4& B, Matrix4& R);
// R := position of A - position of B, with R.W = 1; run-time error 200 when
// A.W or B.W is 0.
void Difference(const Vector4& A, const Vector4& B, Vector4& R);
// R := A x B on X, Y and Z, without dividing by W; R.W := A.W * B.W.
void CrossProduct(const Vector4& A, const Vector4& B, Vector4& R);
