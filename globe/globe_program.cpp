#include "globe_program.h"

#include <array>

#include "dot.h"
#include <common/startup.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

double OldAngle = 0;
double NewAngle = 0;

namespace {

constexpr double AngleStep = 0.05;

}  // namespace

void SetUpDots() {
  for (std::int16_t i = 1; i <= DotCount; ++i) {
    const std::int16_t colors = velmora::CheckInt16(getmaxcolor() - 1);
    const std::int64_t color = velmora::random_below(colors) + 1;
    InitDot(CheckColor(color), DotAt(i));
  }
  OldAngle = 0;
  NewAngle = 0;
}

void GlobeFrame() {
  const ScreenCentre centre = CentreOfScreen();
  // The frame's random reals, drawn up front in the order the calls take
  // them: in a run of their own, the generator's load and store of its state
  // no longer chain each call to the one before.
  std::array<double, 2 * DotCount> tosses;
  for (double& toss : tosses) toss = velmora::random_real();
  // Every dot turns by the same two angles.
  const Turn old_turn = TurnBy(OldAngle), new_turn = TurnBy(NewAngle);
  for (std::int16_t i = 1; i <= DotCount; ++i) {
    Dot& d = DotAt(i);
    PlotDot(old_turn, true, d, centre, tosses[2 * (i - 1)]);
    PlotDot(new_turn, false, d, centre, tosses[2 * (i - 1) + 1]);
  }
  OldAngle = NewAngle;
  NewAngle = NewAngle - AngleStep;
}

int GlobeMain() {
  RegisterDrivers();
  OpenGraphics();
  ShowTitleScreen();
  SetUpDots();
  while (!kbhit()) GlobeFrame();
  restorecrtmode();
  return 0;
}
