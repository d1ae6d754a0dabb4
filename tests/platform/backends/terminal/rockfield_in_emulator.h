// Rockfield in a terminal emulator that draws pixels, on a private X server:
// the script the emulator runs and what the run must show and leave behind.
#pragma once

#include <string>

#include "velmora/test_support/temp_dir.h"

namespace velmora::terminal_test {

// Writes a script that runs rockfield in the terminal, saving the terminal's
// modes before and after and the program's status; returns its path.
std::string write_rockfield_script(const test_support::TempDir& dir);

// Waits for the window titled TITLE to show the rocks as thin lines in their
// colours, then presses q: the run must end with 0 and the modes as before.
void expect_rocks_then_a_clean_end(const std::string& display, const std::string& title,
                                   const test_support::TempDir& dir);

}  // namespace velmora::terminal_test
