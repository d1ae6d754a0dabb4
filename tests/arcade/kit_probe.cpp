// A small program for the tests of what the kit reports when it ends a
// program or runs out of memory:
//   kit_probe display WIDTH HEIGHT   a Raster_Display named "probe", printed
//   kit_probe refuse DRIVER          the same after DRIVER's registration is refused
//   kit_probe closed-line KIND X1 Y1 X2 Y2
//                                    a line on a raster or wrap display after
//                                    closegraph
//   kit_probe ship DIRECTIONS        a RocketShip on a plain display
//   kit_probe ship-become            Become on a RocketShip
//   kit_probe fail N WHAT            the Nth allocation without exceptions fails
//                                    while WHAT is built: big-rock, med-rock,
//                                    small-rock, big-ship, small-ship, shot,
//                                    rocket, flame, ship, shape, list-add,
//                                    list-copy (a list of three, then a copy)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <sprites/asterlib.h>
#include <displays/displays.h>
#include "kit_fixtures.h"
#include <basics/list.h>
#include <sprites/rocket.h>

namespace {

// Counts down the allocations made with std::nothrow; the one that reaches
// zero fails.
long nothrow_countdown = 0;

bool next_nothrow_fails() { return nothrow_countdown > 0 && --nothrow_countdown == 0; }

int build(const std::string& what) {
  Display plain("plain", 640, 480);
  if (what == "big-rock") {
    Big_Rock rock(9);
    rock.Vector_Shape::print(nullptr);
    LineRecorder lines;
    rock.Appear(&lines, 100, 100);
    std::printf("lines %zu\n", lines.lines.size());
  } else if (what == "med-rock") {
    Med_Rock rock(9);
    rock.Vector_Shape::print(nullptr);
  } else if (what == "small-rock") {
    Small_Rock rock(9);
    rock.Vector_Shape::print(nullptr);
  } else if (what == "big-ship") {
    Big_Ship ship(9);
    ship.Vector_Shape::print(nullptr);
  } else if (what == "small-ship") {
    Small_Ship ship(9);
    ship.Vector_Shape::print(nullptr);
  } else if (what == "flame") {
    Rocket_Flame flame(0.0f, 12);
    flame.Vector_Shape::print(nullptr);
  } else if (what == "shot") {
    Shot shot(3);
    shot.Vector_Shape::print(nullptr);
  } else if (what == "rocket") {
    Rocket rocket(0.0f, 15);
    rocket.Vector_Shape::print(nullptr);
  } else if (what == "ship") {
    RocketShip ship(1, &plain, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
    ship.Print(nullptr);
  } else if (what == "shape") {
    Vector_Shape shape(1, 2, "bare", nullptr);
    shape.print(nullptr);
  } else if (what == "list-add") {
    Generic_List list;
    int a = 1, b = 2;
    const int first = list.Add_element(&a);
    const int second = list.Add_element(&b);
    std::printf("added %d %d, first %d\n", first, second, *static_cast<int*>(list.First()));
  } else if (what == "list-copy") {
    Generic_List source, copy;
    int a = 1, b = 2, c = 3;
    source.Add_element(&c);
    source.Add_element(&b);
    source.Add_element(&a);
    const int result = copy.Copy_From(&source);
    std::printf("copied %d:", result);
    for (void* e = copy.First(); e != nullptr; e = copy.Next()) std::printf(" %d", *static_cast<int*>(e));
    std::printf("\n");
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (next_nothrow_fails()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (next_nothrow_fails()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "display" && argc == 4) {
    Raster_Display display("probe", std::atoi(argv[2]), std::atoi(argv[3]));
    display.Print(nullptr);
    return 0;
  }
  if (mode == "refuse" && argc == 3) {
    velmora::testing::refuse_registration(std::atoi(argv[2]));
    Raster_Display display("probe", 0, 0);
    return 0;
  }
  if (mode == "closed-line" && argc == 7) {
    Raster_Display* display = std::strcmp(argv[2], "wrap") == 0
                                  ? new Wrap_Raster_Display("probe", 0, 0)
                                  : new Raster_Display("probe", 0, 0);
    closegraph();
    display->Draw_Line(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::atoi(argv[6]), 15);
    return 0;
  }
  if (mode == "fail" && argc == 4) {
    nothrow_countdown = std::atol(argv[2]);
    return build(argv[3]);
  }
  Display plain("plain", 640, 480);
  if (mode == "ship" && argc == 3) {
    RocketShip ship(std::atoi(argv[2]), &plain, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
    ship.Print(nullptr);
    return 0;
  }
  if (mode == "ship-become" && argc == 2) {
    RocketShip ship(4, &plain, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
    Rocket other(0.0f, 3);
    ship.Become(&other);
    return 0;
  }
  return 2;
}
