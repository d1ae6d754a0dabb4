// The tile group of tumble: the model as built, and the working copy that each
// frame draws.
#pragma once

#include <array>

#include <tiles/tiles.h>

using TileGroup = std::array<Tile, 4>;

// Tiles 1..4 as built: a yellow square with a magenta face just in front.
extern TileGroup ModelTiles;
// The copy rotated and moved for the next frame.
extern TileGroup SceneTiles;

// Builds ModelTiles: each tile's colour, then its four corners, tile 1 to 4.
void BuildModelTiles();
// SceneTiles := ModelTiles, each tile rotated by (az, ax, ay), then moved by
// (dx, dy, dz).
void RebuildScene(double az, double ax, double ay, double dx, double dy, double dz);
// Draws tiles 1 to 4 on the active page, the square first.
void DrawScene();
