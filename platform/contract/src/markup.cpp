/*
 * Joins and wraps text, and turns the tables' wording, where backquotes mark code, into plain
 * text, Markdown cells or roff.
 */
#include "velmora/contract/markup.h"

namespace velmora::contract {

std::string joined(std::initializer_list<std::string_view> parts) {
  // Adding up the sizes first lets the text grow without a second allocation.
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text += part;
  return text;
}

std::string plain(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c != '`') shown += c;
  }
  return shown;
}

std::string markdown_cell(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '|') shown += '\\';
    shown += c;
  }
  return shown;
}

std::string roff(std::string_view text) {
  std::string shown;
  bool code = false;
  for (const char c : text) {
    if (c == '`') {
      shown += code ? "\\fR" : "\\fB";
      code = !code;
    } else if (c == '\\') {
      shown += "\\e";
    } else if (c == '-' && code) {
      shown += "\\-";
    } else {
      shown += c;
    }
  }
  // Closes an unpaired backquote, so bold can't run on into the text that follows.
  if (code) shown += "\\fR";
  // A leading full stop or apostrophe would make roff read the line as a request; the zero-width
  // \& in front prevents that.
  if (!shown.empty() && (shown.front() == '.' || shown.front() == '\'')) shown.insert(0, "\\&");
  return shown;
}

std::string wrap(std::string_view text, std::size_t width, std::size_t first, std::size_t rest) {
  std::string lines;
  std::size_t column = first;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    // A line may fill the width exactly: at column 70 of 79 a word of 8 still fits and one of 9
    // moves down. A word longer than a line stays whole, since an empty line takes whatever comes.
    if (!line_empty && column + 1 + word.size() > width) {
      lines += '\n';
      lines.append(rest, ' ');
      column = rest;
      line_empty = true;
    }
    if (!line_empty) {
      lines += ' ';
      ++column;
    }
    lines += word;
    column += word.size();
    line_empty = false;
  }
  return lines;
}

}  // namespace velmora::contract
