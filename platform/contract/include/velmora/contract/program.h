// The four programs and what each shows.
#pragma once

#include <span>
#include <string_view>

namespace velmora::contract {

struct Program {
  std::string_view name;
  std::string_view shows;  // one line, lower case: "seventy coloured dots ..."
};

std::span<const Program> programs();

// The row of name, or nullptr.
const Program* find_program(std::string_view name);

// The release, as --version gives it.
std::string_view version();

}  // namespace velmora::contract
