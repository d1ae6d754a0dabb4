// The table's texts mark literal text as `code`; each document shows it in
// its own way.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora::contract {

// Plain text: the marks dropped.
std::string plain(std::string_view text);

// A Markdown table cell: the marks kept, '|' escaped.
std::string markdown_cell(std::string_view text);

// Manual page text: code in bold, backslashes and the hyphens of code
// escaped, and a line never taken for a request.
std::string roff(std::string_view text);

// The parts one after the other.
std::string joined(std::initializer_list<std::string_view> parts);

// Words filled into lines of at most width columns; the first line starts
// at column first, the others at column rest (the caller writes the first
// line's indent).
std::string wrap(std::string_view text, std::size_t width, std::size_t first, std::size_t rest);

}  // namespace velmora::contract
