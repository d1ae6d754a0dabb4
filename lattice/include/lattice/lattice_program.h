// The lattice program.
#pragma once

// The program body after the driver registration: opens graphics, shows the
// title, builds the scene, runs passes until a key is waiting, then reads the
// key and restores text mode.
void LatticeBody();
// The whole program: driver registration, then the body. Returns the exit
// status.
int LatticeMain();
