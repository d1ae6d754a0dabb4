// The tile module's screen: mode 1 of the detected driver, its centre, and a
// line style that makes polygon borders invisible.
#pragma once

#include <cstdint>

// The screen point onto which world x = 0, y = 0 projects.
extern std::int16_t CentreX;
extern std::int16_t CentreY;

// CentreX := getmaxx div 2, CentreY := getmaxy div 2.
void FindCentre();
// Module start-up, once, after the drivers are registered: opens graphics,
// selects mode 1 (two pages on EGA and VGA), finds the centre and sets the
// empty user line style, so fillpoly shows only its fill.
void OpenTileScreen();
