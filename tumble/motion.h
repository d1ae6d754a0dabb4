// The motion of tumble's tile group: position, velocity, angles and spins,
// and the bounces that keep the group in its box.
#pragma once

extern double PosX, PosY, PosZ;
extern double VelX, VelY, VelZ;
extern double AngleZ, AngleX, AngleY;
extern double SpinZ, SpinX, SpinY;

// 3r + 1 for one random real r: in [1, 4).
double RandomSpeed();
// (r + 0.05) / 10 for one random real r: in [0.005, 0.105).
double RandomSpin();

// One frame's step of every position and angle.
void Advance();
// Bounces off the box's faces and the tilt limits, in the order x, y, z,
// tilt about x, tilt about y. Each bounce draws a new inward speed or spin
// and reverses SpinZ. Nothing is clamped.
void CheckBounds();
