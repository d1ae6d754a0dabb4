#include <tiles/tile_screen.h>

#include "velmora/graphics.h"

std::int16_t CentreX = 0;
std::int16_t CentreY = 0;

namespace {

// What initgraph is given and writes back; nothing reads them afterwards.
std::int16_t TileDriver = 0;
std::int16_t TileMode = 0;

}  // namespace

void FindCentre() {
  CentreX = static_cast<std::int16_t>(getmaxx() / 2);
  CentreY = static_cast<std::int16_t>(getmaxy() / 2);
}

void OpenTileScreen() {
  TileDriver = DETECT;
  initgraph(&TileDriver, &TileMode, "");
  setgraphmode(1);
  FindCentre();
  setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
}
