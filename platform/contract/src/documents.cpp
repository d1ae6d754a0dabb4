/*
 * Finds the marked blocks of a document and either rewrites them from the tables or reports where
 * they differ. Both ways start from find_blocks, which gives byte offsets into the caller's text,
 * and get the wanted text from block_text. update_document splices the new text between the
 * markers; check_document compares, narrows a difference down to names or to a line, and then
 * scans the document for names the tables lack. Problems are collected as lines of text in one
 * vector, so a single check reports them together.
 */
#include "velmora/contract/documents.h"

#include <optional>

#include "blocks.h"
#include "velmora/contract/markup.h"
#include "velmora/contract/help_text.h"

namespace velmora::contract {
namespace {

struct Markers {
  std::string_view begin;  // followed by the block's name
  std::string_view begin_end;  // what closes the begin line after the name
  std::string_view end;
};

// Markdown has to close its comment after the name, so "<!-- contract: settings -->" gives
// "settings". The other formats have an empty begin_end: the name is then the whole rest of the
// line, trailing blanks included.
Markers markers(Format format) {
  switch (format) {
    case Format::markdown: return {"<!-- contract: ", " -->", "<!-- /contract -->"};
    case Format::man: return {".\\\" contract: ", "", ".\\\" /contract"};
    case Format::bash: return {"# contract: ", "", "# /contract"};
  }
  return {};
}

// Returns nullopt for a name the format does not have; update_document then leaves the block alone
// and check_document reports it.
std::optional<std::string> block_text(Format format, std::string_view name, const Tables& tables) {
  switch (format) {
    case Format::markdown: return markdown_block(name, tables);
    case Format::man: return man_block(name, tables);
    case Format::bash: return bash_block(name, tables);
  }
  return std::nullopt;
}

struct Block {
  std::string name;
  std::size_t first_line;   // of the text, counted from 1
  // A half-open range: it starts after the begin marker's newline and ends where the end marker's
  // line starts, so the text includes its last newline. Generated text must end in a newline too,
  // or the end marker would no longer stand on its own line.
  std::size_t text_begin;   // offsets of the text between the markers
  std::size_t text_end;
};

// The blocks of a document, and a line for each marker out of place.
std::vector<Block> find_blocks(std::string_view text, Format format, std::vector<std::string>& problems,
                               std::string_view label) {
  const Markers marks = markers(format);
  std::vector<Block> blocks;
  // At most one block is open at a time; blocks do not nest.
  std::optional<Block> open;
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    // find gives npos on a last line without a newline; min turns that into the text's size, and
    // next below then ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    ++line_number;
    const std::size_t next = std::min(end + 1, text.size());
    if (line.starts_with(marks.begin) && line.ends_with(marks.begin_end)) {
      // The block left open is reported and then replaced by the new one. It never reaches blocks,
      // so update_document does not touch its text.
      if (open) problems.push_back(std::string(label) + ":" + std::to_string(line_number) + ": block '" + open->name + "' has no end marker");
      std::string_view name = line.substr(marks.begin.size());
      name.remove_suffix(marks.begin_end.size());
      open = Block{std::string(name), line_number + 1, next, next};
    } else if (line == marks.end) {
      if (!open) {
        problems.push_back(std::string(label) + ":" + std::to_string(line_number) + ": an end marker without a block");
      } else {
        open->text_end = at;
        blocks.push_back(*open);
        open.reset();
      }
    }
    at = next;
  }
  if (open) problems.push_back(std::string(label) + ": block '" + open->name + "' has no end marker");
  return blocks;
}

struct Found {
  std::size_t at;  // where the match starts
  std::string text;
};

bool name_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool word_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Every VELMORA_ name: capitals, digits and underscores after the prefix,
// not ending in an underscore ("VELMORA_*" names none).
std::vector<Found> velmora_names(std::string_view text) {
  constexpr std::string_view prefix = "VELMORA_";
  std::vector<Found> found;
  for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
    std::size_t end = at + prefix.size();
    while (end < text.size() && name_letter(text[end])) ++end;
    while (end > at + prefix.size() && text[end - 1] == '_') --end;
    // Nothing is left after the prefix, as with "VELMORA_*".
    if (end == at + prefix.size()) continue;
    found.push_back({at, std::string(text.substr(at, end - at))});
  }
  return found;
}

// The NAME of every "./velmora NAME": lower-case letters and hyphens.
std::vector<std::string> command_uses(std::string_view text) {
  constexpr std::string_view call = "./velmora ";
  std::vector<std::string> found;
  for (std::size_t at = text.find(call); at != std::string_view::npos; at = text.find(call, at + 1)) {
    std::size_t end = at + call.size();
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
    // A placeholder such as "./velmora COMMAND" has no lower-case letter after the blank and is
    // passed over; "./velmora --version" gives "--version", which has a row of its own.
    if (end > at + call.size()) found.emplace_back(text.substr(at + call.size(), end - at - call.size()));
  }
  return found;
}

// The N of every word "status N" or "statuses N".
std::vector<int> status_uses(std::string_view text) {
  std::vector<int> found;
  for (std::size_t at = text.find("status"); at != std::string_view::npos; at = text.find("status", at + 1)) {
    // Skips "status" as the tail of a longer word; a hyphen is no word letter, so "exit-status 2"
    // still counts.
    if (at > 0 && word_letter(text[at - 1])) continue;
    std::size_t next = at + 6;
    if (text.substr(next, 2) == "es") next += 2;
    if (next >= text.size() || text[next] != ' ') continue;
    const std::size_t first = ++next;
    while (next < text.size() && digit(text[next])) ++next;
    // At most nine digits are accepted, so std::stoi below cannot overflow an int. In "status
    // 200-207" the hyphen ends the number and only 200 is taken.
    if (next == first || (next < text.size() && word_letter(text[next])) || next - first > 9) continue;
    // "status 128 + N" is the signals' row, not status 128.
    if (text.substr(next).starts_with(" + ")) continue;
    found.push_back(std::stoi(std::string(text.substr(first, next - first))));
  }
  return found;
}

// The VELMORA_ names that the expected text has and the found text has
// not, and the other way round.
void compare_names(const std::string& expected, const std::string& found, const std::string& where,
                   std::vector<std::string>& problems) {
  // Sets, so a name used many times in a block is reported once, and in sorted order.
  std::set<std::string> wanted, seen;
  for (const Found& name : velmora_names(expected)) wanted.insert(name.text);
  for (const Found& name : velmora_names(found)) seen.insert(name.text);
  for (const std::string& n : wanted) {
    if (!seen.count(n)) problems.push_back(where + " lacks " + n + ", which the table has");
  }
  for (const std::string& n : seen) {
    if (!wanted.count(n)) problems.push_back(where + " names " + n + ", which the table does not have");
  }
}

// The first line where two texts part, as "line N: found ... instead of ...".
std::string first_difference(const std::string& expected, const std::string& found, std::size_t first_line) {
  std::size_t at = 0, line = first_line;
  while (true) {
    const std::size_t e = expected.find('\n', at), f = found.find('\n', at);
    const std::string a = expected.substr(at, e == std::string::npos ? std::string::npos : e - at);
    const std::string b = found.substr(at, f == std::string::npos ? std::string::npos : f - at);
    // Comparing e with f as well catches equal lines of which only one ends in a newline.
    if (a != b || e != f) return joined({"line ", std::to_string(line), " reads \"", b, "\" instead of \"", a, "\""});
    if (e == std::string::npos) return "it differs";
    at = e + 1;
    ++line;
  }
}

// Names outside the blocks: every VELMORA_* name, ./velmora command and
// "status N" must be one the tables know.
void check_stray_names(std::string_view text, Format format, std::string_view label,
                       const std::set<std::string>& other_names, const Tables& tables,
                       std::vector<std::string>& problems) {
  // Shared by the three checks below, so each unknown name is told once per document. The prefixes
  // "./velmora " and "status " keep commands and statuses apart from setting names.
  std::set<std::string> reported;
  // The whole text is scanned, blocks included, so a setting gone from the table but still in an
  // old block is reported here as well as by compare_names.
  for (const Found& found : velmora_names(text)) {
    const std::string& name = found.text;
    // "VELMORA_SPEED is not a setting" shows the warning, and names no setting.
    const bool shown_as_unknown = text.substr(found.at + name.size()).starts_with(" is not a setting");
    // The insert stands last so that only unknown names are recorded; it fails on a repeat, which
    // is then skipped.
    if (shown_as_unknown || find_setting(name, tables.settings) || other_names.count(name) ||
        !reported.insert(name).second) {
      continue;
    }
    problems.push_back(std::string(label) + " names " + name + ", which is neither a setting of the table nor a build option");
  }
  if (format != Format::bash) {
    for (const std::string& name : command_uses(text)) {
      bool known = false;
      for (const Command& command : tables.commands) known = known || names_command(command, name);
      if (!known && reported.insert(joined({"./velmora ", name})).second) {
        problems.push_back(std::string(label) + " names the command ./velmora " + name + ", which the table does not have");
      }
    }
  }
  for (const int status : status_uses(text)) {
    bool known = false;
    for (const ExitStatus& row : tables.exit_statuses) known = known || covers(row, status);
    if (!known && reported.insert(joined({"status ", std::to_string(status)})).second) {
      problems.push_back(std::string(label) + " names exit status " + std::to_string(status) + ", which the table does not have");
    }
  }
}

}  // namespace

// Only check_document asks for these; update_document does not add a block that is absent. Each
// name needs a text from block_text, or no document could pass the check.
std::vector<std::string_view> required_blocks(Format format) {
  switch (format) {
    case Format::markdown: return {"programs", "commands", "settings", "keys", "exit-statuses", "globe-help"};
    case Format::man: return {"synopsis", "programs", "options", "keys", "environment", "exit-status"};
    case Format::bash: return {"help-tables"};
  }
  return {};
}

// Copies the text up to each block, puts in the fresh text and goes on from the old text's end.
// The markers lie outside the replaced range and are kept.
std::string update_document(std::string_view text, Format format, const Tables& tables) {
  std::vector<std::string> ignored;
  std::string updated;
  std::size_t copied = 0;
  for (const Block& block : find_blocks(text, format, ignored, "")) {
    const auto fresh = block_text(format, block.name, tables);
    // copied stays where it is, so an unknown block goes out unchanged with the next piece.
    if (!fresh) continue;
    updated += text.substr(copied, block.text_begin - copied);
    updated += *fresh;
    copied = block.text_end;
  }
  return updated + std::string(text.substr(copied));
}

std::vector<std::string> check_document(std::string_view text, Format format, std::string_view label,
                                        const std::set<std::string>& other_names, const Tables& tables) {
  std::vector<std::string> problems;
  const std::vector<Block> blocks = find_blocks(text, format, problems, label);
  for (const Block& block : blocks) {
    const std::string where = std::string(label) + ":" + std::to_string(block.first_line) + ": block '" + block.name + "'";
    const auto expected = block_text(format, block.name, tables);
    if (!expected) {
      problems.push_back(where + " is not one the tables write");
      continue;
    }
    const std::string found(text.substr(block.text_begin, block.text_end - block.text_begin));
    if (found == *expected) continue;
    // compare_names sees only VELMORA_ names. If it adds no line, the difference lies elsewhere,
    // and the first differing line is shown instead.
    const std::size_t before = problems.size();
    compare_names(*expected, found, where, problems);
    if (problems.size() == before) problems.push_back(where + " is not what the tables give: " + first_difference(*expected, found, block.first_line));
  }
  // A block without its end marker is not in blocks, so it is reported here as absent too.
  for (const std::string_view name : required_blocks(format)) {
    bool present = false;
    for (const Block& block : blocks) present = present || block.name == name;
    if (!present) problems.push_back(std::string(label) + " has no block '" + std::string(name) + "'");
  }
  check_stray_names(text, format, label, other_names, tables, problems);
  return problems;
}

}  // namespace velmora::contract
