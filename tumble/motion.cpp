/*
 * Keeps the group's motion in globals that SetUpTumble fills, steps them once a frame and turns
 * back any limited value that has passed its bound.
 */
#include "motion.h"

#include "velmora/runtime.h"

double PosX = 0, PosY = 0, PosZ = 0;
double VelX = 0, VelY = 0, VelZ = 0;
double AngleZ = 0, AngleX = 0, AngleY = 0;
double SpinZ = 0, SpinX = 0, SpinY = 0;

double RandomSpeed() { return 3.0 * velmora::random_real() + 1.0; }

double RandomSpin() { return (velmora::random_real() + 0.05) / 10.0; }

void Advance() {
  PosX += VelX;
  PosY += VelY;
  PosZ += VelZ;
  AngleZ += SpinZ;
  AngleX += SpinX;
  AngleY += SpinY;
}

namespace {

// One limit pair: the lower test first, the upper only when the lower did not
// fire; both strict.
void Bounce(double value, double below, double above, double& rate, double (*draw)()) {
  if (value < below) {
    // Only the rate changes, so a value can stay outside: 73.4 with a new rate of -1.2 gives 72.2,
    // which bounces again and flips SpinZ back.
    rate = draw();
    SpinZ = -SpinZ;
  } else if (value > above) {
    rate = -draw();
    SpinZ = -SpinZ;
  }
}

}  // namespace

void CheckBounds() {
  Bounce(PosX, -70, 70, VelX, RandomSpeed);
  Bounce(PosY, -40, 40, VelY, RandomSpeed);
  // A step is shorter than 4, so PosZ stays above -254, and corners about 15 from the group's
  // centre stay short of the eye at -300.
  Bounce(PosZ, -250, 0, VelZ, RandomSpeed);
  Bounce(AngleX, -0.8, 0.8, SpinX, RandomSpin);
  Bounce(AngleY, -0.8, 0.8, SpinY, RandomSpin);
}
