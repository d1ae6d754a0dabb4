// The four operations of the kit. Every argument is copied on entry, so the
// result may be the same variable as an input. A result beyond the range of
// the reals stops the program with run-time error 205.
#pragma once

#include "solids/matrix4.h"
#include "solids/vector4.h"

// R := M x P.
void TransformVector(Matrix4 M, Vector4 P, Vector4& R);
// R := A x B: B acts first, then A.
void MultiplyMatrix(Matrix4 A, Matrix4 B, Matrix4& R);
// R := position of A - position of B, with R.W = 1; run-time error 200 when
// A.W or B.W is 0.
void Difference(Vector4 A, Vector4 B, Vector4& R);
// R := A x B on X, Y and Z, without dividing by W; R.W := A.W * B.W.
void CrossProduct(Vector4 A, Vector4 B, Vector4& R);
