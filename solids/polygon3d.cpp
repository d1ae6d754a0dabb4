#include "solids/polygon3d.h"

#include <cstdint>

#include "real_checks.h"
#include "solids/kit_heap.h"
#include "solids/vector_operations.h"
#include "velmora/graphics.h"
#include "velmora/runtime.h"

using velmora::solids::divided;
using velmora::solids::give_back_array;
using velmora::solids::take;
using velmora::solids::take_array;

namespace {

// The first three vertices under T, in list order, run clockwise on the
// screen: the cross product of their edges points away from the eye.
bool FacesViewer(const Matrix4& T, const VertexNode* first) {
  Vector4 V1, V2, V3, D1, D2, N;
  TransformVector(T, first->Point.Coordinates, V1);
  TransformVector(T, first->Next->Point.Coordinates, V2);
  TransformVector(T, first->Next->Next->Point.Coordinates, V3);
  Difference(V1, V2, D1);
  Difference(V2, V3, D2);
  CrossProduct(D1, D2, N);
  return divided(N.Z, N.W) < 0.0;
}

struct ScreenCentre {
  int x;
  int y;
};

// The screen point of a vertex under T: the origin on the centre, y upwards.
void Project(const Matrix4& T, const Vector4& V, ScreenCentre centre, std::int16_t* point) {
  Vector4 Q;
  TransformVector(T, V, Q);
  const std::int64_t x = velmora::RoundReal(divided(Q.X, Q.W));
  const std::int64_t y = velmora::RoundReal(divided(Q.Y, Q.W));
  point[0] = velmora::CheckInt16(x + centre.x);
  point[1] = velmora::CheckInt16(centre.y - y);
}

}  // namespace

void Polygon3D::Draw(const Matrix4& M, bool Filled, bool HideBack) const {
  if (VertexCount == 0) return;
  Matrix4 T;
  MultiplyMatrix(M, Matrix, T);
  if (HideBack && VertexCount >= 3 && !FacesViewer(T, Vertices)) return;

  // The last point repeats the first: fillpoly and drawpoly take the closed path.
  const int points = VertexCount + 1;
  std::int16_t* buffer = take_array<std::int16_t>(2 * static_cast<std::size_t>(points));
  const ScreenCentre centre{getmaxx() / 2, getmaxy() / 2};
  std::int16_t* next = buffer;
  for (const VertexNode* V = Vertices; V != nullptr; V = V->Next, next += 2) {
    Project(T, V->Point.Coordinates, centre, next);
  }
  next[0] = buffer[0];
  next[1] = buffer[1];

  setcolor(Color);
  if (Filled) {
    setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, Color);
    fillpoly(points, buffer);
  } else {
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    drawpoly(points, buffer);
  }
  give_back_array(buffer, 2 * static_cast<std::size_t>(points));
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
