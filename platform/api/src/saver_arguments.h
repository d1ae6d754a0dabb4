// What a screen saver puts on a hack's command line: --window-id ID (the
// settings dialog's preview) or --root (the saver's own list). Other
// arguments are not looked at here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace velmora::platform {

struct SaverArguments {
  std::optional<std::uint64_t> window_id;
  bool root = false;
};

// --window-id ID, --window-id=ID and --root; a missing or bad ID gives the
// line that refuses it.
std::variant<SaverArguments, std::string> read_saver_arguments(std::span<const std::string> arguments);

// The program's arguments after its name; none where they cannot be read.
std::vector<std::string> process_arguments();

}  // namespace velmora::platform
