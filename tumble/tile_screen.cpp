/*
 * Opens the screen in a fixed order: the mode must be set before FindCentre, because getmaxx and
 * getmaxy depend on it.
 */
#include <tiles/tile_screen.h>

#include <common/startup.h>
#include "velmora/graphics.h"

std::int16_t CentreX = 0;
std::int16_t CentreY = 0;

void FindCentre() {
  CentreX = static_cast<std::int16_t>(getmaxx() / 2);
  CentreY = static_cast<std::int16_t>(getmaxy() / 2);
}

void OpenTileScreen() {
  OpenGraphics();
  setgraphmode(1);
  FindCentre();
  setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
}
