/*
 * Hands control to the globe program and returns its exit status.
 */
#include "globe_program.h"

int main() { return GlobeMain(); }
