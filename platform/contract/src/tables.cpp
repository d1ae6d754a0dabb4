/*
 * Puts the places where settings and keys work into the words that the documents print.
 */
#include "velmora/contract/tables.h"

namespace velmora::contract {

std::string_view where_words(Where where) {
  switch (where) {
    case Where::desktop: return "desktop";
    case Where::page: return "page";
    case Where::both: return "desktop and page";
    case Where::launcher: return "the launcher's `./velmora web`";
  }
  // Reached just for a value outside the enumeration. The switch has no default, so compilers can
  // warn about an enumerator without a case.
  return "";
}

std::string_view where_words(KeyWhere where) {
  switch (where) {
    case KeyWhere::window: return "window";
    case KeyWhere::page: return "page";
    case KeyWhere::window_and_page: return "window and page";
    case KeyWhere::window_and_terminal: return "window and terminal";
  }
  return "";
}

}  // namespace velmora::contract
