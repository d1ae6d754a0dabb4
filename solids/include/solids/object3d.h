// The abstract drawable object: something placed by a matrix in the frame of
// whatever draws it.
#pragma once

#include <cstdint>

#include <solids/matrix4.h>

// Which of the kit's own types an object was built as. A virtual base is
// initialised by the most derived class alone, so only the kit's own
// constructors can name their type: a type derived from theirs is Other,
// and its own GetMatrix and Draw are always called. Assignment keeps what
// the object was built as.
class KitBuild {
 public:
  enum class KitType : std::uint8_t { Other, Polygon, Solid };
  KitBuild() = default;
  KitBuild(const KitBuild&) = default;
  KitBuild& operator=(const KitBuild&) { return *this; }
  KitType BuiltAs() const { return Built; }

 protected:
  ~KitBuild() = default;

 private:
  friend class Polygon3D;
  friend class Solid;
  explicit KitBuild(KitType T) : Built(T) {}
  KitType Built = KitType::Other;
};

class Object3D : public virtual KitBuild {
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
