// The kit's four operations as functions that return their result: the kit
// builds its temporaries from them instead of clearing a result variable
// first. Same arithmetic and checks as the forms in vector_operations.h.
#pragma once

#include <solids/matrix4.h>
#include <solids/vector4.h>

namespace velmora::solids {

// M x P.
Vector4 Transformed(const Matrix4& M, const Vector4& P);
// A x B: B acts first, then A.
Matrix4 Product(const Matrix4& A, const Matrix4& B);
// Position of A - position of B, with W = 1; run-time error 200 when A.W or
// B.W is 0.
Vector4 DifferenceOf(const Vector4& A, const Vector4& B);
// A x B on X, Y and Z, without dividing by W; W = A.W * B.W.
Vector4 CrossProductOf(const Vector4& A, const Vector4& B);

}  // namespace velmora::solids
