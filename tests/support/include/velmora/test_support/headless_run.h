// A program or probe run as the tests run them: headless and unpaced, so a
// run takes only the time it computes; and the check of how a run-time
// error ended it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/process.h"

namespace velmora::test_support {

// VELMORA_* settings (or any variables) for the child, in order; a later
// one of the same name wins.
using Settings = std::vector<std::pair<std::string, std::string>>;

// VELMORA_VIDEO=headless and VELMORA_FPS=0, then the settings on top.
ProcessOptions headless_options(const Settings& settings = {});

// path with these arguments and settings, headless and unpaced.
ProcessResult run_headless(const std::string& path, std::vector<std::string> args = {},
                           const Settings& settings = {});

// Empty when the run ended as run-time error `code` ends a program: with
// that exit status and its "Runtime error CODE at PLACE" line on stderr,
// nothing on stdout; for code 0, a clean end with nothing on either.
// Otherwise what differs, with what the run wrote.
std::string run_error_problem(const ProcessResult& result, int code);

// A case's words as a test name: "index-range" gives "index_range".
std::string test_name_of(std::string words);

}  // namespace velmora::test_support
