// The tile module: points, tiles, their projection and drawing, and the
// screen they are drawn on.
#pragma once

#include <tiles/tile.h>
#include <tiles/tile_point.h>
#include <tiles/tile_screen.h>
