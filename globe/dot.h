// The dots of globe: a cloud point with a colour and a lit flag that flickers
// with a chance depending on its depth.
#pragma once

#include <array>
#include <cstdint>

struct Dot {
  std::uint16_t color;
  double x, y, z;  // in the cloud's own frame: x across, y up, z depth
  bool lit;        // false: a draw writes colour 0
};

inline constexpr int DotCount = 70;

// Dots 1..70, filled once at set-up.
extern std::array<Dot, DotCount> Dots;
// True once the generator has been seeded from the clock.
extern bool Seeded;

// Dots[i] for a dot index 1..70; any other index is run-time error 201.
Dot& DotAt(std::int64_t i);
// A colour number as a 16-bit unsigned value; outside 0..65535 is error 201.
std::uint16_t CheckColor(std::int64_t color);

// Seeds the generator on the first call; gives d the colour, lights it and
// places it at random inside the stretched ellipsoid (six random reals).
void InitDot(std::uint16_t color, Dot& d);
// The chance that a dot of depth value v (90 - Z) toggles: v / 270 when lit,
// 1 - v / 270 when not.
double ToggleChance(double v, bool lit);
// Turns d by angle about the vertical axis, may toggle d.lit (one random real,
// on every call), and sets its pixel: d.color when lit and not erasing,
// otherwise 0. Screen coordinates outside 16 bits are error 201, reals too
// large to round error 207.
void PlotDot(double angle, bool erase, Dot& d);

// The point the cloud turns about: (getmaxx div 2, getmaxy div 2).
struct ScreenCentre {
  std::int64_t x, y;
};
ScreenCentre CentreOfScreen();
// An angle's cosine and sine, taken once for every dot a frame turns by it.
struct Turn {
  double cos, sin;
};
Turn TurnBy(double angle);
// PlotDot with what a frame takes once for all its calls: the turn, the
// centre (the mode cannot change within a frame) and toss, the random real
// this call would have drawn.
void PlotDot(Turn turn, bool erase, Dot& d, ScreenCentre centre, double toss);
