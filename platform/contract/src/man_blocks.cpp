// The manual pages' parts: velmora(7)'s blocks and each program's page.
#include "blocks.h"
#include "velmora/contract/documents.h"
#include "velmora/contract/markup.h"

namespace velmora::contract {
namespace {

// "\-h, \-\-help", or with separator " | ".
std::string option_tag(const Argument& argument, std::string_view separator = ", ") {
  // Splits the names at ", ", escapes the hyphens of each spelling and puts the spellings together
  // again with the separator. The result is finished roff: passing it through roff() would turn
  // its backslashes into printed ones.
  std::string tag;
  std::string_view names = argument.names;
  while (!names.empty()) {
    const std::size_t comma = names.find(", ");
    std::string spelling(names.substr(0, comma));
    // The replacement is two characters long and ends in a hyphen itself, so the search goes on
    // behind it; resuming at the same place or one further would find that hyphen for ever.
    // "--help" becomes "\-\-help".
    for (std::size_t at = spelling.find('-'); at != std::string::npos; at = spelling.find('-', at + 2)) {
      spelling.replace(at, 1, "\\-");
    }
    tag += (tag.empty() ? "" : std::string(separator)) + spelling;
    // The last spelling has to leave here: npos + 2 wraps round to 1, which would cut one
    // character and start again on the remainder.
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 2);
  }
  if (!argument.value.empty()) tag += joined({" \\fI", argument.value, "\\fR"});
  return tag;
}

std::string synopsis_lines(std::string_view program, const Tables& tables) {
  // A roff request counts only at the start of a line, so each piece ends with a newline for the
  // next one to build on.
  std::string text = joined({".B ", program, "\n"});
  for (const Argument& argument : tables.arguments) text += joined({"[\\fB", option_tag(argument, " | "), "\\fR]\n"});
  return text;
}

std::string synopsis(const Tables& tables) {
  std::string text;
  for (const Program& program : tables.programs) {
    // Without a break between them, roff would fill the synopses of several programs into one
    // running paragraph.
    if (!text.empty()) text += ".br\n";
    text += synopsis_lines(program.name, tables);
  }
  return text;
}

std::string programs(const Tables& tables) {
  std::string text;
  // The line after .TP is the tag and what follows is its indented text. The full stop is added
  // here, so the table's text has none.
  for (const Program& program : tables.programs) text += joined({".TP\n.B ", program.name, "\n", roff(program.shows), ".\n"});
  return text;
}

std::string options(const Tables& tables) {
  std::string text;
  for (const Argument& argument : tables.arguments) text += joined({".TP\n.B ", option_tag(argument), "\n", roff(argument.help), ".\n"});
  return text;
}

std::string keys(const Tables& tables) {
  std::string text;
  for (const Key& key : tables.keys) {
    text += joined({".TP\n.B ", roff(key.name), "\n", roff(key.does), " (", roff(where_words(key.where)), ").\n"});
  }
  return text;
}

std::string environment(const Tables& tables) {
  std::string text;
  for (const Setting& setting : tables.settings) {
    // Name and values are joined before the escaping, so the tag is treated as one text. Defaults
    // and places may hold backquotes: "`60`" comes out as a bold 60.
    text += joined({".TP\n.B ", roff(joined({setting.name, "=", setting.values})), "\n", roff(setting.help),
                    ".\nDefault: ", roff(setting.fallback), ".\nWhere: ", roff(where_words(setting.where)), ".\n"});
  }
  return text;
}

std::string exit_status(const Tables& tables) {
  std::string text;
  for (const ExitStatus& status : tables.exit_statuses) {
    // The manual gives the long wording of a status, where the help's status line uses the brief
    // one.
    text += joined({".TP\n.B ", roff(status.shown), "\n", roff(status.when), ".\n"});
  }
  return text;
}

}  // namespace

// An unknown name gives nullopt, which callers can tell from the empty string that a known block
// gives for an empty table.
std::optional<std::string> man_block(std::string_view name, const Tables& tables) {
  if (name == "synopsis") return synopsis(tables);
  if (name == "programs") return programs(tables);
  if (name == "options") return options(tables);
  if (name == "keys") return keys(tables);
  if (name == "environment") return environment(tables);
  if (name == "exit-status") return exit_status(tables);
  return std::nullopt;
}

std::string program_man_page(std::string_view program, const Tables& tables) {
  std::string upper(program);
  for (char& c : upper) {
    // Changes ASCII letters alone, so the title doesn't depend on the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string shows;
  for (const Program& row : tables.programs) {
    // The text is escaped once here and used twice below, under NAME and in the description. It
    // stays empty for a name that has no row.
    if (row.name == program) shows = roff(row.shows);
  }
  // The "name \- description" line under NAME is the form that whatis and apropos index.
  return joined({".TH ", upper, " 1 2026 \"Velmora ", version(), "\" \"Velmora\"\n",
                 ".SH NAME\n", program, " \\- ", shows, "\n",
                 ".SH SYNOPSIS\n", synopsis_lines(program, tables),
                 ".SH DESCRIPTION\n.B ", program,
                 "\nshows a title screen for two and a half seconds, then animates until a key is pressed or "
                 "its window is closed: ", shows, ".\n"
                 "It shows in a window, in the terminal where no display opens, or nowhere, as the\n"
                 ".B VELMORA_*\n"
                 "environment variables ask; they, the keys and the exit statuses are those of every Velmora "
                 "program, described in\n"
                 ".BR velmora (7).\n"
                 ".SH OPTIONS\n", options(tables),
                 ".SH SEE ALSO\n.BR velmora (7)\n"});
}

}  // namespace velmora::contract
