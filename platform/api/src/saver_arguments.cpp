/*
 * Finds a screen saver's window options among a program's arguments, and fetches those arguments
 * from the system without needing main's argv. The scan passes over what it does not know, so a
 * program's own options cause no refusal. It stops at the first missing or bad id and returns the
 * refusal in place of the result.
 */
#include "saver_arguments.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "settings.h"
#include "velmora/core/printable.h"

namespace velmora::platform {

std::variant<SaverArguments, std::string> read_saver_arguments(std::span<const std::string> arguments) {
  constexpr std::string_view option = "--window-id";
  SaverArguments saver;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--root") {
      saver.root = true;
      continue;
    }
    std::optional<std::string> value;
    if (argument == option) {
      if (at + 1 == arguments.size()) return "--window-id: give the id of the window to draw into, such as 0x1a00004";
      // The next argument is taken whatever it looks like: "--window-id --root" refuses "--root"
      // as an id. Of several good ids the last one stays.
      value = arguments[++at];
    } else if (argument.starts_with("--window-id=")) {
      value = argument.substr(option.size() + 1);
    } else {
      continue;
    }
    saver.window_id = window_id(*value);
    if (!saver.window_id)
      return "--window-id: '" + core::printable(*value) +
             "' is not accepted; give the id of the window to draw into, such as 0x1a00004";
  }
  return saver;
}

std::vector<std::string> process_arguments() {
#ifdef __EMSCRIPTEN__
  // A page starts the program with no command line, and has no files to read.
  return {};
#else
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // Each argument ends in a NUL, so "prog", NUL, "--root", NUL gives two entries, and an empty
  // argument between two NULs is kept as an empty string.
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
#endif
}

}  // namespace velmora::platform
