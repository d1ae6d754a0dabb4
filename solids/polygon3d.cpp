#include <solids/polygon3d.h>

#include <cstdint>
#include <span>

#include "operation_values.h"
#include "real_checks.h"
#include <solids/kit_heap.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

using velmora::solids::CrossProductOf;
using velmora::solids::DifferenceOf;
using velmora::solids::divided;
using velmora::solids::give_back_array;
using velmora::solids::Product;
using velmora::solids::take;
using velmora::solids::take_array;
using velmora::solids::Transformed;

namespace {

// The first three vertices under T, in list order. The back-face test takes
// them, and the projection uses them again rather than transform them twice.
struct FirstThree {
  Vector4 V[3];
};

FirstThree TransformFirstThree(const Matrix4& T, const VertexNode* first) {
  return {{Transformed(T, first->Point.Coordinates), Transformed(T, first->Next->Point.Coordinates),
           Transformed(T, first->Next->Next->Point.Coordinates)}};
}

// The first three vertices run clockwise on the screen: the cross product of
// their edges points away from the eye.
bool FacesViewer(const FirstThree& three) {
  const Vector4 D1 = DifferenceOf(three.V[0], three.V[1]);
  const Vector4 D2 = DifferenceOf(three.V[1], three.V[2]);
  const Vector4 N = CrossProductOf(D1, D2);
  return divided(N.Z, N.W) < 0.0;
}

struct ScreenCentre {
  int x;
  int y;
};

// The screen point of a transformed vertex: the origin on the centre, y upwards.
void Project(const Vector4& Q, ScreenCentre centre, std::int16_t* point) {
  const std::int64_t x = velmora::RoundReal(divided(Q.X, Q.W));
  const std::int64_t y = velmora::RoundReal(divided(Q.Y, Q.W));
  point[0] = velmora::CheckInt16(x + centre.x);
  point[1] = velmora::CheckInt16(centre.y - y);
}

// Projects every vertex of the polygon under T, the first of them given
// already transformed in `done`, and fills or outlines the closed path.
void Show(const Polygon3D& polygon, const Matrix4& T, std::span<const Vector4> done, bool Filled) {
  // The last point repeats the first: fillpoly and drawpoly take the closed path.
  const int points = polygon.VertexCount + 1;
  std::int16_t* buffer = take_array<std::int16_t>(2 * static_cast<std::size_t>(points));
  const ScreenCentre centre{getmaxx() / 2, getmaxy() / 2};
  std::int16_t* next = buffer;
  const VertexNode* V = polygon.Vertices;
  for (const Vector4& Q : done) {
    Project(Q, centre, next);
    V = V->Next;
    next += 2;
  }
  for (; V != nullptr; V = V->Next, next += 2) Project(Transformed(T, V->Point.Coordinates), centre, next);
  next[0] = buffer[0];
  next[1] = buffer[1];

  setcolor(polygon.Color);
  if (Filled) {
    setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, polygon.Color);
    fillpoly(points, buffer);
  } else {
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    drawpoly(points, buffer);
  }
  give_back_array(buffer, 2 * static_cast<std::size_t>(points));
}

}  // namespace

void Polygon3D::Draw(const Matrix4& M, bool Filled, bool HideBack) const {
  if (VertexCount == 0) return;
  DrawPlaced(Product(M, Matrix), Filled, HideBack);
}

void Polygon3D::DrawPlaced(const Matrix4& T, bool Filled, bool HideBack) const {
  if (VertexCount == 0) return;
  if (HideBack && VertexCount >= 3) {
    const FirstThree three = TransformFirstThree(T, Vertices);
    if (FacesViewer(three)) Show(*this, T, three.V, Filled);
  } else {
    Show(*this, T, {}, Filled);
  }
}

void Polygon3D::AddVertex(double X, double Y) {
  VertexNode** link = &Vertices;
  while (*link != nullptr) link = &(*link)->Next;
  // Count first: a polygon that cannot count another vertex takes no node.
  if (VertexCount == UINT16_MAX) velmora::RunError(velmora::RangeCheck);
  *link = take<VertexNode>(Point3D(X, Y, 0.0), nullptr);
  ++VertexCount;
}

void Polygon3D::SetColor(std::uint16_t C) { Color = C; }

void Polygon3D::CopyTo(Polygon3D& Dest) const {
  // Read the source first: Dest may be this polygon.
  const VertexNode* source = Vertices;
  Dest.Init(Matrix, Color);
  for (const VertexNode* V = source; V != nullptr; V = V->Next) {
    const Vector4& P = V->Point.Coordinates;
    Dest.AddVertex(divided(P.X, P.W), divided(P.Y, P.W));
  }
}
