#include "velmora/contract/argument.h"

#include <optional>
#include <utility>

namespace velmora::contract {
namespace {

// A new argument: a row here (a value name if it takes one), then
// `cmake --build build/release --target contract_documents`. The platform
// reads an option's value with argument_value("--name").
constexpr Argument table[] = {
    {"-h, --help", "", "print the usage, the settings, keys and exit statuses, and end", ArgumentAction::help},
    {"--version", "", "print the program's name, `(Velmora)` and the release, and end", ArgumentAction::version},
    // A screen saver's: the platform's saver reader judges them.
    {"--window-id", "ID",
     "draw into the X window ID (`0x` hexadecimal or decimal), as a screen saver's settings dialog asks; also "
     "written `--window-id=ID`",
     ArgumentAction::option},
    {"--root", "", "draw into the screen saver's window (`XSCREENSAVER_WINDOW`), or the screen's root window",
     ArgumentAction::option},
};

// The spellings of a row, split at ", ".
std::vector<std::string_view> spellings(std::string_view names) {
  std::vector<std::string_view> found;
  while (!names.empty()) {
    const std::size_t comma = names.find(", ");
    found.push_back(names.substr(0, comma));
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 2);
  }
  return found;
}

// The row of an argument; for an option with a value, also "--name=VALUE",
// whose value is then set.
const Argument* find_argument(std::string_view given, std::span<const Argument> rows,
                              std::optional<std::string>& joined_value) {
  for (const Argument& row : rows) {
    for (const std::string_view spelling : spellings(row.names)) {
      if (spelling == given) return &row;
      if (!row.value.empty() && given.size() > spelling.size() && given.starts_with(spelling) &&
          given[spelling.size()] == '=') {
        joined_value = std::string(given.substr(spelling.size() + 1));
        return &row;
      }
    }
  }
  return nullptr;
}

GivenArguments refused(std::string line) {
  GivenArguments result;
  result.outcome = GivenArguments::Outcome::refused;
  result.refusal = std::move(line);
  return result;
}

// Built on first use: the start-up check runs before the static
// constructors of this file.
GivenArguments& kept() {
  static GivenArguments given;
  return given;
}

}  // namespace

std::span<const Argument> arguments() { return table; }

GivenArguments read_arguments(std::string_view program, const std::vector<std::string_view>& given,
                              std::span<const Argument> rows) {
  const std::string name(program);
  GivenArguments result;
  for (std::size_t at = 0; at < given.size(); ++at) {
    std::optional<std::string> joined_value;
    const Argument* row = find_argument(given[at], rows, joined_value);
    if (row == nullptr) {
      return refused(name + " takes no arguments; its settings are VELMORA_* variables, see " + name + " --help");
    }
    if (row->action == ArgumentAction::help || row->action == ArgumentAction::version) {
      // The first of them wins; nothing else runs.
      if (result.outcome == GivenArguments::Outcome::run) {
        result.outcome = row->action == ArgumentAction::help ? GivenArguments::Outcome::help
                                                              : GivenArguments::Outcome::version;
      }
      continue;
    }
    const std::string first(spellings(row->names).front());
    // A value left out is the option's reader's to refuse, with its own line.
    std::string value;
    if (joined_value) {
      value = std::move(*joined_value);
    } else if (!row->value.empty() && at + 1 < given.size()) {
      value = std::string(given[++at]);
    }
    result.values[first] = std::move(value);
  }
  return result;
}

void keep_arguments(GivenArguments given) { kept() = std::move(given); }

const std::string* argument_value(std::string_view first_spelling) {
  const auto found = kept().values.find(std::string(first_spelling));
  return found == kept().values.end() ? nullptr : &found->second;
}

}  // namespace velmora::contract
