// A flat, coloured polygon in the plane z = 0 of its own frame. It projects
// its vertices to the screen and draws itself filled or as an outline,
// optionally skipping itself when it faces away from the viewer.
#pragma once

#include <cstdint>

#include <solids/object3d.h>
#include <solids/point3d.h>

struct VertexNode {
  Point3D Point;
  VertexNode* Next;
};

class Polygon3D : public Object3D {
 public:
  VertexNode* Vertices = nullptr;  // in the order added; owned, never released
  std::uint16_t VertexCount = 0;
  std::uint16_t Color = 0;

  Polygon3D() : KitBuild(KitType::Polygon) {}
  Polygon3D(const Matrix4& M, std::uint16_t C) : KitBuild(KitType::Polygon), Object3D(M), Color(C) {}

  // Constructs the polygon in place, without vertices. Whatever it held
  // before is dropped, not released.
  void Init(Matrix4 M, std::uint16_t C) { *this = Polygon3D(M, C); }

  // Slot 2. Projects the vertices under M x Matrix and draws them in Color.
  // With HideBack and three vertices or more, draws only when the first three
  // run clockwise on the screen. Filled: fillpoly with an invisible outline;
  // otherwise drawpoly with a solid line. The settings stay in force.
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override;
  // Draw with T, the product M x Matrix, already formed.
  void DrawPlaced(const Matrix4& T, bool Filled, bool HideBack) const;
  // Slot 3. Appends the vertex (X, Y, 0, 1).
  virtual void AddVertex(double X, double Y);
  // Slot 4. Color := C.
  virtual void SetColor(std::uint16_t C);
  // Slot 5. Constructs Dest in place as a copy with vertex nodes of its own.
  virtual void CopyTo(Polygon3D& Dest) const;
};
