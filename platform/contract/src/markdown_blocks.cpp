// README's tables.
#include "blocks.h"
#include "velmora/contract/help_text.h"
#include "velmora/contract/markup.h"

namespace velmora::contract {
namespace {

// Name line and rule line grow in the same loop, so they have the same number of columns: "Key"
// and "Where" give "| Key | Where |" above "|---|---|".
std::string header(std::initializer_list<std::string_view> names) {
  std::string line = "|";
  std::string rule = "|";
  for (const std::string_view name : names) {
    line += joined({" ", name, " |"});
    rule += "---|";
  }
  return joined({line, "\n", rule, "\n"});
}

// The cells are strings, not views, because callers build them on the spot. Every cell is escaped
// here, so callers pass raw text: "gif|mp4" would otherwise split into two columns. The number of
// cells must match the header's, which nothing here checks.
std::string row(std::initializer_list<std::string> cells) {
  std::string line = "|";
  for (const std::string& cell : cells) line += joined({" ", markdown_cell(cell), " |"});
  return line + "\n";
}

std::string code(std::string_view text) { return joined({"`", text, "`"}); }

std::string programs(const Tables& tables) {
  std::string text = header({"Program", "What it shows"});
  for (const Program& program : tables.programs) text += row({code(program.name), std::string(program.shows)});
  return text;
}

// "`./velmora rockfield`, `lattice`, ..." for a row of several names.
std::string command_cell(std::string_view usage) {
  std::string cell;
  bool first = true;
  while (!usage.empty()) {
    const std::size_t comma = usage.find(", ");
    const std::string_view name = usage.substr(0, comma);
    if (!first) cell += ", ";
    // The launcher's path goes before the first name alone; the others follow as bare names.
    cell += code(first ? joined({"./velmora ", name}) : std::string(name));
    first = false;
    // Leaves before the cut below, where npos + 2 would wrap round to 1.
    if (comma == std::string_view::npos) break;
    usage.remove_prefix(comma + 2);
  }
  return cell;
}

std::string commands(const Tables& tables) {
  std::string text = header({"Command", "What it does"});
  for (const Command& command : tables.commands) {
    std::string does(command.help);
    // The extra text appears in README only; the launcher's own list prints the help without it.
    if (!command.more.empty()) does += joined({"; ", command.more});
    text += row({command_cell(command.usage), does});
  }
  return text;
}

std::string settings(const Tables& tables) {
  std::string text = header({"Variable", "Values", "Default", "Meaning", "Where"});
  for (const Setting& setting : tables.settings) {
    // Name and values are code as a whole, so the marks are added here. A default brings its own
    // backquotes where it is a literal value, as "`60`" does, and has none where it is words, as
    // in "no limit".
    text += row({code(setting.name), code(setting.values), std::string(setting.fallback), std::string(setting.help),
                 std::string(where_words(setting.where))});
  }
  return text;
}

std::string keys(const Tables& tables) {
  std::string text = header({"Key", "What it does", "Where"});
  for (const Key& key : tables.keys) {
    text += row({std::string(key.name), std::string(key.does), std::string(where_words(key.where))});
  }
  return text;
}

std::string exit_statuses(const Tables& tables) {
  std::string text = header({"Status", "When"});
  for (const ExitStatus& status : tables.exit_statuses) text += row({std::string(status.shown), std::string(status.when)});
  return text;
}

// The head of globe --help: its usage, arguments and first two settings.
std::string help_extract(const Tables& tables) {
  // Taken from the real help text, so the extract follows the tables and the layout of
  // program_help().
  const std::string help = program_help("globe", tables);
  std::size_t end = help.find("\nSettings");
  // Starts at the newline before the heading and hops to the newline before the first, second and
  // third setting, so two settings lie in front of the end. With fewer than three the search gives
  // npos, and the loop must stop there, since npos + 1 is 0 and would search from the top again.
  for (int item = 0; item < 3 && end != std::string::npos; ++item) end = help.find("\n  VELMORA_", end + 1);
  // The + 1 keeps the newline, so the "  ..." gets its own line. When a hop failed, the whole help
  // is shown.
  const std::size_t size = end == std::string::npos ? help.size() : end + 1;
  return joined({"```console\n$ globe --help\n", std::string_view(help).substr(0, size), "  ...\n```\n"});
}

}  // namespace

std::optional<std::string> markdown_block(std::string_view name, const Tables& tables) {
  if (name == "programs") return programs(tables);
  if (name == "commands") return commands(tables);
  if (name == "settings") return settings(tables);
  if (name == "keys") return keys(tables);
  if (name == "exit-statuses") return exit_statuses(tables);
  if (name == "globe-help") return help_extract(tables);
  return std::nullopt;
}

}  // namespace velmora::contract
