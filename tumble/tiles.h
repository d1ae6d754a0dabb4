// The tile module: points, tiles, their projection and drawing, and the
// screen they are drawn on.
#pragma once

#include "tile.h"
#include "tile_point.h"
#include "tile_screen.h"
