/*
 * Runs the program from start-up through title and frame loop to text mode, with Page and the
 * motion and scene globals carrying state between frames.
 */
#include "tumble_program.h"

#include <numbers>

#include "motion.h"
#include "scene.h"
#include <common/startup.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

std::int16_t Page = 0;

void SetUpTumble() {
  BuildModelTiles();
  SceneTiles = ModelTiles;
  PosX = PosY = PosZ = 0;
  AngleZ = std::numbers::pi;
  AngleX = 0;
  AngleY = 0;
  Page = 0;
  setvisualpage(0);
  VelX = RandomSpeed();
  VelY = RandomSpeed();
  VelZ = -RandomSpeed();
  SpinZ = 0.1;
  SpinX = RandomSpin();
  SpinY = RandomSpin();
}

void Frame() {
  Advance();
  CheckBounds();
  // The finished page is shown before the other is cleared, so the erasing and drawing stay out of
  // sight.
  setvisualpage(1 - Page);
  setactivepage(Page);
  cleardevice();
  // Draws what the previous frame computed; the first frame shows the model.
  DrawScene();
  Page = static_cast<std::int16_t>(1 - Page);
  RebuildScene(AngleZ, AngleX, AngleY, PosX, PosY, PosZ);
}

void TumbleBody() {
  ShowTitleScreen();
  SetUpTumble();
  while (!kbhit()) Frame();
  // kbhit leaves the key queued, so it is removed here.
  getch();
  restorecrtmode();
}

int TumbleMain() {
  RegisterDrivers();
  OpenTileScreen();
  TumbleBody();
  return 0;
}
