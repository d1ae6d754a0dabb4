// The plain-text help: a program's --help and the launcher's tables.
#pragma once

#include <string>
#include <string_view>

#include "velmora/contract/tables.h"

namespace velmora::contract {

// A program's --help: what it shows, its arguments, settings, keys and
// exit statuses, and where the manual is.
std::string program_help(std::string_view program, const Tables& tables = {});

// "Usage: globe [-h | --help] [--version]"
std::string usage_line(std::string_view program, const Tables& tables = {});

// What ./velmora help lists: the commands, then the settings, keys and
// exit statuses as a program's --help gives them, and the launcher's own
// settings.
std::string launcher_tables(const Tables& tables = {});

// "globe (Velmora) 1.0.0"
std::string version_line(std::string_view program);

}  // namespace velmora::contract
