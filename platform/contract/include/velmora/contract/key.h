// The keys the platform keeps for itself: they never reach the program.
#pragma once

#include <span>
#include <string_view>

namespace velmora::contract {

// Where a key is the platform's own.
enum class KeyWhere { window, page, window_and_page, window_and_terminal };

struct Key {
  std::string_view name;  // as users write it: "Alt+Enter", "Ctrl+F5"
  std::string_view does;  // one line; `code` marks literal text
  KeyWhere where;
};

std::span<const Key> keys();

}  // namespace velmora::contract
