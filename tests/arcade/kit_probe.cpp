// A small program for the tests of what the kit does when it ends a program:
//   kit_probe display WIDTH HEIGHT   a Raster_Display named "probe", printed
//   kit_probe ship DIRECTIONS        a RocketShip on a plain display
//   kit_probe ship-become            Become on a RocketShip
#include <cstdlib>
#include <cstring>

#include "displays.h"
#include "rocket.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "display") == 0) {
    Raster_Display display("probe", std::atoi(argv[2]), std::atoi(argv[3]));
    display.Print(nullptr);
    return 0;
  }
  Display plain("plain", 640, 480);
  if (argc == 3 && std::strcmp(argv[1], "ship") == 0) {
    RocketShip ship(std::atoi(argv[2]), &plain, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
    ship.Print(nullptr);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "ship-become") == 0) {
    RocketShip ship(4, &plain, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
    Rocket other(0.0f, 3);
    ship.Become(&other);
    return 0;
  }
  return 2;
}
