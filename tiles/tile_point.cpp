/*
 * Does the arithmetic on single points. ProjectPoint changes just the weight; the division by it
 * waits until PointDifference or the drawing code needs ordinary coordinates.
 */
#include <tiles/tile_point.h>

#include <cmath>

#include "velmora/runtime.h"

void SetPoint(TilePoint& p, double x, double y, double z) {
  p.x = x;
  p.y = y;
  p.z = z;
  p.w = 1.0;
}

void MovePoint(TilePoint& p, double dx, double dy, double dz) {
  p.x += dx;
  p.y += dy;
  p.z += dz;
}

void RotatePoint(TilePoint& p, double az, double ax, double ay) { TurnPoint(p, TurnFor(az, ax, ay)); }

Turn TurnFor(double az, double ax, double ay) {
  return {std::sin(az), std::cos(az), std::sin(ax), std::cos(ax), std::sin(ay), std::cos(ay)};
}

void TurnPoint(TilePoint& p, const Turn& turn) {
  // Each turn works on the results of the one before. p is written only at the end, because later
  // lines still read its old coordinates.
  const double x1 = p.x * turn.cos_z - p.y * turn.sin_z;
  const double y1 = p.x * turn.sin_z + p.y * turn.cos_z;

  const double y2 = y1 * turn.cos_x - p.z * turn.sin_x;
  const double z1 = y1 * turn.sin_x + p.z * turn.cos_x;

  const double x2 = x1 * turn.cos_y + z1 * turn.sin_y;
  const double z2 = -x1 * turn.sin_y + z1 * turn.cos_y;

  p.x = x2;
  p.y = y2;
  p.z = z2;
}

void ProjectPoint(TilePoint p, TilePoint& q) {
  q = p;
  // z = -150 gives half the weight, so dividing by it later doubles x and y.
  q.w = velmora::CheckReal(p.w * (1.0 - p.z / ViewDistance));
}

void PointDifference(TilePoint& d, const TilePoint& a, const TilePoint& b) {
  if (a.w == 1.0 && b.w == 1.0) {
    d.x = a.x - b.x;
    d.y = a.y - b.y;
    d.z = a.z - b.z;
  } else {
    d.x = velmora::RealDivide(a.x, a.w) - velmora::RealDivide(b.x, b.w);
    d.y = velmora::RealDivide(a.y, a.w) - velmora::RealDivide(b.y, b.w);
    d.z = velmora::RealDivide(a.z, a.w) - velmora::RealDivide(b.z, b.w);
  }
  // Written last: if d is the same point as a or b, the lines above still need the old weight.
  d.w = 1.0;
}
