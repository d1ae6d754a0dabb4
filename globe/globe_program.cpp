#include "globe_program.h"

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
    const std::int16_t colours = velmora::CheckInt16(getmaxcolor() - 1);
    const std::int64_t colour = velmora::random_below(colours) + 1;
    InitDot(CheckColor(colour), DotAt(i));
  }
  OldAngle = 0;
  NewAngle = 0;
}

void GlobeFrame() {
  for (std::int16_t i = 1; i <= DotCount; ++i) {
    Dot& d = DotAt(i);
    PlotDot(OldAngle, true, d);
    PlotDot(NewAngle, false, d);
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
