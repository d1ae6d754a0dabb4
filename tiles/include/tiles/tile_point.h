// Points of the tile module, in homogeneous coordinates.
#pragma once

// x, y, z in world units (y grows downward on the screen, negative z is toward
// the viewer); w is the weight, 1 in every stored point.
struct TilePoint {
  double x;
  double y;
  double z;
  double w;
};

// The eye sits at this depth; a point there projects with weight 0.
inline constexpr double ViewDistance = -300.0;

// p := (x, y, z) with weight 1.
void SetPoint(TilePoint& p, double x, double y, double z);
// p += (dx, dy, dz); w unchanged.
void MovePoint(TilePoint& p, double dx, double dy, double dz);
// Rotates p about z by az, then about x by ax, then about y by ay; w unchanged.
void RotatePoint(TilePoint& p, double az, double ax, double ay);

// The sines and cosines of one rotation, so that the corners of a tile can
// share them.
struct Turn {
  double sin_z, cos_z, sin_x, cos_x, sin_y, cos_y;
};
Turn TurnFor(double az, double ax, double ay);
// RotatePoint with the sines and cosines already computed.
void TurnPoint(TilePoint& p, const Turn& turn);
// q := p with the perspective weight p.w * (1 - p.z / ViewDistance).
void ProjectPoint(TilePoint p, TilePoint& q);
// d := a - b in ordinary coordinates (each divided by its own w unless both
// weights are exactly 1), d.w := 1. A zero weight is run-time error 200.
void PointDifference(TilePoint& d, const TilePoint& a, const TilePoint& b);
