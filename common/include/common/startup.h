// The start-up steps the programs share: the built-in drivers, opening
// graphics and the title screen.
#pragma once

#include <cstdint>

// What initgraph is given and writes back: 0 (detect) before, the detected
// driver and its highest-resolution mode after.
extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;

// Registers the CGA, EGA/VGA, Herc, AT&T and PC 3270 drivers in that order;
// each refusal writes that driver's line to the standard output.
void RegisterDrivers();
// Opens graphics with detection; the result is left to graphresult.
void OpenGraphics();
// The title and credit lines centred on the screen for 2500 ms, then a clear screen.
void ShowTitleScreen();
