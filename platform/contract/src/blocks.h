// Each format's blocks, as the tables give them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "velmora/contract/tables.h"

namespace velmora::contract {

// The text of the block called name, or nullopt when the format has none of that name.
std::optional<std::string> markdown_block(std::string_view name, const Tables& tables);
std::optional<std::string> man_block(std::string_view name, const Tables& tables);
std::optional<std::string> bash_block(std::string_view name, const Tables& tables);

}  // namespace velmora::contract
