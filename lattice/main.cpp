/*
 * Runs the lattice program and passes its exit status on.
 */
#include <lattice/lattice_program.h>

int main() { return LatticeMain(); }
