/*
 * Keeps the programs' names and descriptions for walks over the whole table and for lookup by
 * name, and gives out the version.
 */
#include "velmora/contract/program.h"

namespace velmora::contract {
namespace {

constexpr Program table[] = {
    {"rockfield",
     "fourteen outline rocks drift over a screen whose edges wrap around; touching rocks merge, split or "
     "bounce"},
    {"lattice", "a 3 x 3 x 3 lattice of coloured cubes turns about all three axes in perspective"},
    {"tumble", "four flat tiles fly through a box, bounce off its walls and tumble, drawn on two alternating pages"},
    {"globe", "seventy coloured dots on a flattened ellipsoid turn and flicker"},
};

}  // namespace

std::span<const Program> programs() { return table; }

// Compares exactly, case included. The pointer leads into the static table and stays valid; null
// means there is no such program.
const Program* find_program(std::string_view name) {
  for (const Program& program : table) {
    if (program.name == name) return &program;
  }
  return nullptr;
}

std::string_view version() { return VELMORA_VERSION; }

}  // namespace velmora::contract
