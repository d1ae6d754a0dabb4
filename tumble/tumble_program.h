// The tumble program: the tile group flies, bounces and tumbles on two
// alternating pages until a key is waiting.
#pragma once

#include <cstdint>

// The page the next frame is drawn on, 0 or 1.
extern std::int16_t Page;

// Builds the group and starts its motion; shows page 0.
void SetUpTumble();
// One frame: move and bounce, show the page finished last, clear and draw the
// other one, then compute the scene for the next frame.
void Frame();
// The program body after the module start-ups: title, set-up, frames until
// a key is waiting, then the key is read and text mode restored.
void TumbleBody();
// The whole program: driver registration, tile screen, body. Returns the
// exit status.
int TumbleMain();
