/*
 * Moves, tests and draws whole tiles by handing their corners to the point functions. DrawTile
 * first asks TileFacesAway, then projects each corner, divides by its weight and adds the screen
 * centre. OpenTileScreen must therefore have run before anything is drawn.
 */
#include <tiles/tile.h>

#include <cstdint>

#include <tiles/tile_screen.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

void MoveTile(Tile& t, double dx, double dy, double dz) {
  for (TilePoint& corner : t.corners) MovePoint(corner, dx, dy, dz);
}

void RotateTile(Tile& t, double az, double ax, double ay) {
  const Turn turn = TurnFor(az, ax, ay);
  for (TilePoint& corner : t.corners) TurnPoint(corner, turn);
}

bool TileFacesAway(const Tile& t) {
  TilePoint p1, p2, p3;
  ProjectPoint(t.corners[0], p1);
  ProjectPoint(t.corners[1], p2);
  ProjectPoint(t.corners[2], p3);
  TilePoint a, b;
  PointDifference(a, p1, p2);
  PointDifference(b, p2, p3);
  // Cross product of the edges 1-2 and 2-3, negative for clockwise corners with y down. Zero means
  // the three lie in one line, which counts as facing away.
  return b.x * a.y - a.x * b.y >= 0.0;
}

namespace {

// One projected coordinate on the screen: rounded, then offset by the centre.
// The sum is a 16-bit screen value and wraps like one.
std::int16_t ScreenCoordinate(double value, double weight, std::int16_t centre) {
  // The centre is added after rounding and in 64 bits; the cast then keeps the low 16 bits, so
  // 32819 becomes -32717.
  const std::int64_t rounded = velmora::RoundReal(velmora::RealDivide(value, weight));
  return static_cast<std::int16_t>(rounded + centre);
}

}  // namespace

void DrawTile(const Tile& t) {
  if (TileFacesAway(t)) return;
  setfillstyle(SOLID_FILL, t.color);
  std::int16_t vertices[8];
  for (int i = 0; i < 4; ++i) {
    TilePoint p;
    ProjectPoint(t.corners[i], p);
    vertices[2 * i] = ScreenCoordinate(p.x, p.w, CentreX);
    vertices[2 * i + 1] = ScreenCoordinate(p.y, p.w, CentreY);
  }
  fillpoly(4, vertices);
}
