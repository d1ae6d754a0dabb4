// The abstract drawable object: something placed by a matrix in the frame of
// whatever draws it.
#pragma once

#include <solids/matrix4.h>

class Object3D {
 public:
  Matrix4 Matrix;

  Object3D() = default;
  explicit Object3D(const Matrix4& M) : Matrix(M) {}

  // Constructs the object in place: Matrix := M.
  void Init(Matrix4 M) { Matrix = M; }

  // Slot 0. Matrix := M x Matrix: M acts after everything the object had.
  virtual void Compose(const Matrix4& M);
  // Slot 1. M := Matrix.
  virtual void GetMatrix(Matrix4& M) const;
  // Slot 2. Draws the object under M, the matrix of everything above it;
  // Filled selects a filled shape over an outline, HideBack the back-face test.
  virtual void Draw(const Matrix4& M, bool Filled, bool HideBack) const = 0;

 protected:
  // Objects are placed in storage the program provides and never destroyed
  // through this type.
  ~Object3D() = default;
  Object3D(const Object3D&) = default;
  Object3D& operator=(const Object3D&) = default;
};
