// The arguments a program takes: --help, --version and the few a surface
// needs. Anything else is refused before graphics opens.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::contract {

enum class ArgumentAction { help, version, option };

struct Argument {
  std::string_view names;  // its spellings: "-h, --help"
  std::string_view value;  // the value that follows it ("ID"), or empty
  std::string_view help;   // one line; `code` marks literal text
  ArgumentAction action;
};

std::span<const Argument> arguments();

// What a command line asks for.
struct GivenArguments {
  enum class Outcome { run, help, version, refused };
  Outcome outcome = Outcome::run;
  std::string refusal;                        // Outcome::refused: the one line to print
  std::map<std::string, std::string> values;  // the options given, by their first spelling
};

// Reads the arguments after the program's name.
GivenArguments read_arguments(std::string_view program, const std::vector<std::string_view>& given,
                              std::span<const Argument> table = arguments());

// The arguments of this process, once the start-up check has read them:
// the option's value ("" for one without), or nullptr when not given.
void keep_arguments(GivenArguments given);
const std::string* argument_value(std::string_view first_spelling);

}  // namespace velmora::contract
