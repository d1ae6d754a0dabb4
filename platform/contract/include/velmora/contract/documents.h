// The documents' parts that are written from the tables. A block sits
// between marker lines, e.g. in README:
//   <!-- contract: settings -->
//   ...
//   <!-- /contract -->
// update_document writes each block from the tables; check_document says
// where a document and the tables differ, and also finds names outside the
// blocks (a setting, a command, an exit status) that the tables lack.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/contract/tables.h"

namespace velmora::contract {

enum class Format {
  markdown,  // README.md
  man,       // docs/velmora.7
  bash,      // the launcher
};

// The blocks a document of the format must hold.
std::vector<std::string_view> required_blocks(Format format);

// The document with every block written afresh from the tables; unknown
// blocks are left as they are (check_document names them).
std::string update_document(std::string_view text, Format format, const Tables& tables = {});

// One line for every difference; none when the document agrees.
// other_names are VELMORA_* names that are not settings (the build's
// options), which the document may name.
std::vector<std::string> check_document(std::string_view text, Format format, std::string_view label,
                                        const std::set<std::string>& other_names, const Tables& tables = {});

// A program's own manual page, section 1.
std::string program_man_page(std::string_view program, const Tables& tables = {});

}  // namespace velmora::contract
