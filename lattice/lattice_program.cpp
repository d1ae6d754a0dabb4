#include <lattice/lattice_program.h>

#include <common/startup.h>
#include <lattice/scene.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

void LatticeBody() {
  OpenGraphics();
  ShowTitleScreen();
  BuildScene();
  while (!kbhit()) Pass();
  getch();
  restorecrtmode();
}

int LatticeMain() {
  // The registration module's start-up runs before the body.
  RegisterDrivers();
  LatticeBody();
  return 0;
}
