// A point in space: the vertex type a polygon keeps. Owns nothing.
#pragma once

#include <solids/matrix4.h>
#include <solids/vector4.h>

class Point3D {
 public:
  Vector4 Coordinates;

  Point3D() = default;
  Point3D(double X, double Y, double Z) : Coordinates{X, Y, Z, 1.0} {}

  // Constructs the point in place: coordinates (X, Y, Z, 1).
  void Init(double X, double Y, double Z) { *this = Point3D(X, Y, Z); }

  // Slot 0. Coordinates := M x coordinates.
  virtual void Transform(const Matrix4& M);

  // V := the four coordinates, W included.
  void GetVector(Vector4& V) const { V = Coordinates; }
};
