/*
 * Builds the fixed model once and derives from it the turned and moved copy that DrawScene paints,
 * later tiles covering earlier ones.
 */
#include "scene.h"

#include <cstdint>

TileGroup ModelTiles{};
TileGroup SceneTiles{};

namespace {

constexpr std::int16_t Yellow = 14;
constexpr std::int16_t Magenta = 5;
constexpr double SquareZ = -5.0;
// The face lies a hair in front of the square.
constexpr double FaceZ = -5.01;

struct Corner {
  double x, y;
};

void BuildTile(Tile& t, std::int16_t color, double z, const std::array<Corner, 4>& corners) {
  t.color = color;
  for (int i = 0; i < 4; ++i) SetPoint(t.corners[i], corners[i].x, corners[i].y, z);
}

}  // namespace

// TileFacesAway reads just corners 1 to 3, which must run clockwise on the screen; the chevron
// therefore has its notch as corner 2.
void BuildModelTiles() {
  BuildTile(ModelTiles[0], Yellow, SquareZ, {{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}});
  // Chevron: wing tip, notch, wing tip, point.
  BuildTile(ModelTiles[1], Magenta, FaceZ, {{{-7, -2}, {0, -5}, {7, -2}, {0, -7}}});
  BuildTile(ModelTiles[2], Magenta, FaceZ, {{{-6, 5}, {-6, 3}, {-4, 3}, {-4, 5}}});
  BuildTile(ModelTiles[3], Magenta, FaceZ, {{{4, 5}, {4, 3}, {6, 3}, {6, 5}}});
}

void RebuildScene(double az, double ax, double ay, double dx, double dy, double dz) {
  // Starting from the model each time keeps rounding errors from piling up; the angles and offsets
  // are therefore totals, not steps.
  SceneTiles = ModelTiles;
  for (Tile& tile : SceneTiles) {
    // Rotation is about the origin, so it must precede the move for the group to spin about its
    // own centre.
    RotateTile(tile, az, ax, ay);
    MoveTile(tile, dx, dy, dz);
  }
}

void DrawScene() {
  for (const Tile& tile : SceneTiles) DrawTile(tile);
}
