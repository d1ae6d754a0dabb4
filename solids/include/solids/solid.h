// A group of parts (polygons or other solids) under one matrix, drawn from
// back to front by the depth of each part's origin.
#pragma once

#include <solids/object3d.h>

struct PartNode {
  Object3D* Part;  // not owned: a part may belong to several solids
  PartNode* Next;
};

// One entry of the back-to-front order, alive only while a solid draws.
struct DepthNode {
  Object3D* Part;
  double Key;
  DepthNode* Next;
  // The part's matrix as the key was taken, and the solid's placement times
  // it: a part of the kit's own types draws under that product again while
  // its matrix is still the same.
  Matrix4 PartMatrix;
  Matrix4 Placed;
};

class Solid : public Object3D {
 public:
  PartNode* Parts = nullptr;  // owned, never released; shared after CopyTo

  Solid() : KitBuild(KitType::Solid) {}
  explicit Solid(const Matrix4& M) : KitBuild(KitType::Solid), Object3D(M) {}

  // Constructs the solid in place, without parts. Whatever it held before is
  // dropped, not released.
  void Init(Matrix4 M) { *this = Solid(M); }

  // Slot 2. Draws the parts under M x Matrix, farthest origin first; parts at
  // equal depth in the order added.
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override;
  // Draw with L, the product M x Matrix, already formed.
  void DrawPlaced(const Matrix4& L, bool Filled, bool HideBack) const;
  // Slot 3. Appends a reference to P; P is neither copied nor counted.
  virtual void AddPart(Object3D& P);
  // Slot 4. Compose(M) on every part, in list order.
  virtual void ComposeParts(const Matrix4& M);
  // Slot 5. Constructs Dest in place with this Matrix and this part list: the
  // two solids then share one chain of part nodes.
  virtual void CopyTo(Solid& Dest) const;
};
