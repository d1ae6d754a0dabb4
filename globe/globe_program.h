// The globe program: seventy dots turn about the vertical axis and flicker,
// each erased and redrawn pixel by pixel, until a key is waiting.
#pragma once

#include <cstdint>

// The angle of the previous frame's draw (erased now) and of this frame's.
extern double OldAngle;
extern double NewAngle;

// Gives every dot a random colour (drawn before InitDot, so the first one
// comes from the unseeded generator) and a place; both angles 0.
void SetUpDots();
// One frame: each dot erased at OldAngle and drawn at NewAngle before the
// next dot; then the angles step by -0.05.
void GlobeFrame();
// The whole program: drivers, graphics, title, set-up, frames until a key is
// waiting, text mode. The key is left waiting. Returns the exit status.
int GlobeMain();
