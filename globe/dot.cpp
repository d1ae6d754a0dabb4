/*
 * Scatters dots through a stretched ball and projects them straight onto the screen; depth only
 * sets how likely a dot is to flip between lit and dark. InitDot must place a dot before PlotDot
 * draws it. Each plot turns the stored position afresh, so only lit carries over between calls.
 */
#include "dot.h"

#include <cmath>

#include "velmora/graphics.h"
#include "velmora/runtime.h"

std::array<Dot, DotCount> Dots{};
bool Seeded = false;

namespace {

// A touch less than pi: the ellipsoid's angles come from this literal.
constexpr double K = 3.1415926;

}  // namespace

Dot& DotAt(std::int64_t i) {
  if (i < 1 || i > DotCount) velmora::RunError(velmora::RangeCheck);
  return Dots[static_cast<std::size_t>(i - 1)];
}

std::uint16_t CheckColor(std::int64_t color) {
  if (color < 0 || color > 65535) velmora::RunError(velmora::RangeCheck);
  return static_cast<std::uint16_t>(color);
}

void InitDot(std::uint16_t color, Dot& d) {
  if (!Seeded) {
    velmora::randomize();
    Seeded = true;
  }
  d.color = color;
  d.lit = true;
  // Before stretching, the point lies at distance r from the centre, whatever u and v are.
  const double r = velmora::random_real();
  const double u = velmora::random_real() * 2 * K;
  const double v = velmora::random_real() * K;
  d.x = std::sin(u) * r * std::cos(v);
  d.y = std::sin(u) * r * std::sin(v);
  d.z = std::cos(u) * r;
  d.x = 320 * d.x + 7 * velmora::random_real();
  d.y = 200 * d.y + 7 * velmora::random_real();
  d.z = 90 * d.z + 7 * velmora::random_real();
}

double ToggleChance(double v, bool lit) {
  // At Z = 0, v is 90: a lit dot goes out with chance 1/3, an unlit one lights with 2/3.
  const double chance = v / 270;
  return lit ? chance : 1 - chance;
}

ScreenCentre CentreOfScreen() { return {getmaxx() / 2, getmaxy() / 2}; }

void PlotDot(double angle, bool erase, Dot& d) {
  const double toss = velmora::random_real();
  PlotDot(TurnBy(angle), erase, d, CentreOfScreen(), toss);
}

Turn TurnBy(double angle) { return {std::cos(angle), std::sin(angle)}; }

void PlotDot(Turn turn, bool erase, Dot& d, ScreenCentre centre, double toss) {
  const double X = d.x * turn.cos - d.z * turn.sin;
  const double Y = d.y;
  const double Z = d.x * turn.sin + d.z * turn.cos;

  const double p = ToggleChance(90 - Z, d.lit);
  // Erasing calls toggle too, so one erase and redraw can flip lit twice.
  d.lit = d.lit != (toss < p);

  // Summed in 64 bits so the range check sees the true value.
  const std::int16_t sx = velmora::CheckInt16(std::int64_t{velmora::RoundReal(X)} + centre.x);
  const std::int16_t sy = velmora::CheckInt16(centre.y - std::int64_t{velmora::RoundReal(Y)});
  // The colour is masked rather than branched on, lit being a coin toss.
  const bool shown = d.lit & !erase;
  // Negating true gives all one bits, keeping the colour; false gives 0.
  putpixel(sx, sy, d.color & -static_cast<int>(shown));
}
