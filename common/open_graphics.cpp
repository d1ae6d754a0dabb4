/*
 * Resets the two shared variables to detection before calling initgraph.
 */
#include <common/startup.h>
#include "velmora/graphics.h"

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;

void OpenGraphics() {
  GraphDriver = DETECT;
  GraphMode = 0;
  initgraph(&GraphDriver, &GraphMode, "");
}
