// The exit statuses of a program and when each is given.
#pragma once

#include <span>
#include <string_view>

namespace velmora::contract {

struct ExitStatus {
  int first;              // the status, or the first of a range
  int last;               // the same, or the last of the range; -1: no upper bound
  std::string_view shown; // as the documents write it: "74", "200-207", "128 + N"
  std::string_view brief; // a few words for --help: "refused"
  std::string_view when;  // one line; `code` marks literal text
};

std::span<const ExitStatus> exit_statuses();

// Whether a row covers status.
bool covers(const ExitStatus& row, int status);

}  // namespace velmora::contract
