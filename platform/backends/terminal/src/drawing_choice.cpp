#include "drawing_choice.h"

#include <algorithm>

namespace velmora::backends::terminal {
namespace {

// The items of a list separated by c, one by one.
template <typename Visit>
bool any_item(std::string_view list, char c, Visit is_it) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(c), list.size());
    if (is_it(list.substr(0, end))) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

// "i=31;OK": the query's own id, and no error.
bool took_graphics_query(std::string_view answer) {
  const std::size_t split = answer.find(';');
  if (split == std::string_view::npos || answer.substr(split + 1) != "OK") return false;
  return any_item(answer.substr(0, split), ',', [](std::string_view key) { return key == "i=31"; });
}

// "?62;4;6": 4 when the terminal draws sixel.
bool lists_sixel(std::string_view attributes) {
  if (attributes.starts_with('?')) attributes.remove_prefix(1);
  return any_item(attributes, ';', [](std::string_view item) { return item == "4"; });
}

}  // namespace

Drawing drawing_from_answers(const ReplyReader& answers) {
  if (answers.graphics_answer() && took_graphics_query(*answers.graphics_answer())) return Drawing::kitty;
  if (answers.device_attributes() && lists_sixel(*answers.device_attributes())) return Drawing::sixel;
  return Drawing::cells;
}

}  // namespace velmora::backends::terminal
