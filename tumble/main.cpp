/*
 * Hands control to TumbleMain and returns its result as exit status.
 */
#include "tumble_program.h"

int main() { return TumbleMain(); }
