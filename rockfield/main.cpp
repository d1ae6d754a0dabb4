// rockfield: fourteen rocks drift over a wrapping screen; touching rocks
// merge, split or bounce, and their total mass never changes.
#include <cstdint>

#include <velmora/graphics.h>
#include <velmora/runtime.h>

#include "rock_field.h"
#include <common/startup.h>

// Opens graphics on the whole screen before main runs, or ends the program
// with status 1.
Display* disp = new Wrap_Raster_Display(nullptr, 0, 0);

int main() {
  ShowTitleScreen();
  // The generator takes the low 16 bits of the clock's seconds.
  velmora::srand(static_cast<std::uint16_t>(velmora::time(nullptr)));
  create_rock_shapes();
  create_starting_rocks();
  run_rock_field();
  // The key that ended the run stays waiting; the shapes and rocks go with
  // the program.
  if (disp != nullptr) {
    delete disp;
    disp = nullptr;
  }
  return 0;
}
