// All the tables of the contract together, as the documents are written
// from them; a test may hand in tables of its own.
#pragma once

#include "velmora/contract/argument.h"
#include "velmora/contract/command.h"
#include "velmora/contract/exit_status.h"
#include "velmora/contract/key.h"
#include "velmora/contract/program.h"
#include "velmora/contract/setting.h"

namespace velmora::contract {

struct Tables {
  std::span<const Program> programs = contract::programs();
  std::span<const Argument> arguments = contract::arguments();
  std::span<const Setting> settings = contract::settings();
  std::span<const Key> keys = contract::keys();
  std::span<const ExitStatus> exit_statuses = contract::exit_statuses();
  std::span<const Command> commands = contract::commands();
};

// Where a setting or key is read, in words: "desktop and page".
std::string_view where_words(Where where);
std::string_view where_words(KeyWhere where);

}  // namespace velmora::contract
