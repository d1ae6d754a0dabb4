/*
 * Searches the C++ files under a folder for calls of three functions and returns the place of each
 * line that has one. It works on plain text, a line at a time: the part after "//" is cut off, and
 * the rest is searched for each name as a whole word before a parenthesis.
 */
#include "waiting_calls.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

namespace velmora::architecture {
namespace {

// The cast matters because isalnum is undefined for negative values, which a plain char may hold.
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// name as a whole word followed, past any blanks, by an opening parenthesis.
bool calls(std::string_view code, std::string_view name) {
  for (std::size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
    std::size_t after = at + name.size();
    // These two checks pass over my_getch( and delayed(, and the search goes on behind them.
    if (at > 0 && name_char(code[at - 1])) continue;
    if (after < code.size() && name_char(code[after])) continue;
    while (after < code.size() && (code[after] == ' ' || code[after] == '\t')) ++after;
    if (after < code.size() && code[after] == '(') return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> waiting_calls(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      // Without a "//" find gives npos, and substr then keeps the whole line.
      const std::string_view code = std::string_view(line).substr(0, line.find("//"));
      if (calls(code, "kbhit") || calls(code, "getch") || calls(code, "delay")) {
        found.push_back(entry.path().string() + ":" + std::to_string(number));
      }
    }
  }
  // Directories are walked in no fixed order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace velmora::architecture
