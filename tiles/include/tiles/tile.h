// A flat four-cornered tile with a solid fill colour.
#pragma once

#include <array>
#include <cstdint>

#include <tiles/tile_point.h>

struct Tile {
  std::array<TilePoint, 4> corners;  // corners 1..4, in drawing order
  std::int16_t color;
};

// Moves corners 1 to 4 by (dx, dy, dz).
void MoveTile(Tile& t, double dx, double dy, double dz);
// Rotates corners 1 to 4 about the origin by (az, ax, ay).
void RotateTile(Tile& t, double az, double ax, double ay);
// True when projected corners 1, 2, 3 run counter-clockwise on the screen
// (y down) or lie in one line.
bool TileFacesAway(const Tile& t);
// Fills the projected tile on the active page around the screen centre, in
// its colour; draws nothing and changes no setting when it faces away.
// A zero weight is run-time error 200, a coordinate too large to round 207.
void DrawTile(const Tile& t);
