/*
 * Builds the plain-text help from the tables: a usage line, a version line, the full help of one
 * program and the lists the launcher prints. The two long texts share the same helpers, and a flag
 * tells them whether they write for a program or for the launcher. Each table row becomes one item
 * that already ends in a newline, so callers just append. The layout is also read back: the README
 * extract searches program_help's text for its Settings heading and its indented VELMORA_ lines.
 */
#include "velmora/contract/help_text.h"

#include "velmora/contract/markup.h"

namespace velmora::contract {
namespace {

constexpr std::size_t width = 79;
constexpr std::size_t column = 26;  // where the descriptions start

// "  TERM   description", the description on the next line when the term is long.
std::string item(std::string_view term, std::string_view description) {
  std::string line = joined({"  ", term});
  // Two blanks must remain before column 26, so a term of up to 22 characters shares its line with
  // the description (2 + 22 + 2 = 26), and one of 23 gets a line of its own.
  if (line.size() + 2 > column) {
    line += '\n';
    line.append(column, ' ');
  } else {
    line.append(column - line.size(), ' ');
  }
  // The text already reaches the column here, so wrap() is told to start counting there and to
  // indent just the lines it adds.
  return joined({line, wrap(plain(description), width, column, column), "\n"});
}

std::string setting_items(const Tables& tables, bool program) {
  std::string text;
  for (const Setting& setting : tables.settings) {
    // Program help leaves out what a desktop run doesn't read, such as VELMORA_WEB_PORT, which
    // belongs to the launcher.
    if (program && !read_in(setting, Where::desktop)) continue;
    text += item(joined({setting.name, "=", setting.values}),
                 joined({setting.help, " (default: ", setting.fallback, ")"}));
  }
  return text;
}

std::string key_items(const Tables& tables, bool program) {
  std::string text;
  for (const Key& key : tables.keys) {
    if (program && key.where == KeyWhere::page) continue;
    std::string does(key.does);
    if (!program) does += joined({" (", where_words(key.where), ")"});
    text += item(key.name, does);
  }
  return text;
}

// "Exit statuses: 0 ended normally, 1 no graphics, ..., 128 + N signal N."
std::string status_line(std::string_view title, const Tables& tables) {
  std::string text(title);
  for (const ExitStatus& status : tables.exit_statuses) {
    // The address tells the last row from the others, so the loop variable has to stay a reference
    // into the table.
    text += joined({" ", status.shown, " ", status.brief, &status == &tables.exit_statuses.back() ? "." : ","});
  }
  return wrap(text, width, 0, 2) + "\n";
}

}  // namespace

std::string usage_line(std::string_view program, const Tables& tables) {
  std::string line = joined({"Usage: ", program});
  for (const Argument& argument : tables.arguments) {
    std::string names(argument.names);
    // The search can resume at the same place because " | " holds no ", " to be found again: "-h,
    // --help" becomes "-h | --help".
    for (std::size_t at = names.find(", "); at != std::string::npos; at = names.find(", ", at)) {
      names.replace(at, 2, " | ");
    }
    line += joined({" [", names, argument.value.empty() ? "" : " ", argument.value, "]"});
  }
  return line;
}

std::string version_line(std::string_view program) {
  return joined({program, " (Velmora) ", version()});
}

std::string program_help(std::string_view program, const Tables& tables) {
  std::string text = usage_line(program, tables) + "\n";
  for (const Program& row : tables.programs) {
    // A name without a row gets no description, but the rest of the help still follows.
    if (row.name != program) continue;
    text += wrap(plain(joined({program, ": ", row.shows, "."})), width, 0, 0);
    text += "\n";
  }
  text += wrap("It shows a title screen for two and a half seconds, then animates until a key is pressed "
               "or its window is closed.",
               width, 0, 0) +
          "\n\nArguments:\n";
  for (const Argument& argument : tables.arguments) {
    text += item(joined({argument.names, argument.value.empty() ? "" : " ", argument.value}), argument.help);
  }
  // The strings built inside this list are temporaries seen through views; they live until the
  // statement ends, after joined() has copied them.
  text += joined({"\nSettings (environment variables; none changes what is drawn):\n", setting_items(tables, true),
                  "\nKeys of the window (they never reach the program):\n", key_items(tables, true),
                  "\n", status_line("Exit statuses (man 7 velmora says when):", tables)});
  text += "\nThe manual: man 7 velmora\n";
  return text;
}

std::string launcher_tables(const Tables& tables) {
  std::string text = "Commands:\n";
  for (const Command& command : tables.commands) text += item(command.usage, command.help);
  // With false, page and launcher rows are listed too, and the keys say where they work.
  text += joined({"\nSettings (environment variables; none changes what is drawn):\n", setting_items(tables, false),
                  "\nKeys the platform keeps (they never reach the program):\n", key_items(tables, false),
                  "\n", status_line("The programs' exit statuses (README says when):", tables)});
  return text;
}

}  // namespace velmora::contract
