// The launcher's commands (./velmora COMMAND).
#pragma once

#include <span>
#include <string_view>

namespace velmora::contract {

struct Command {
  std::string_view usage;  // "test [PRESET] [CTEST ARGS...]"
  std::string_view help;   // for ./velmora help; `code` marks literal text
  std::string_view more;   // what README adds, or empty
};

std::span<const Command> commands();

// The names a command row accepts: "rockfield, lattice, tumble, globe" gives four.
bool names_command(const Command& command, std::string_view name);

}  // namespace velmora::contract
