// The terminal backend: the page in the terminal's own character cells, two
// pixel rows a cell, or as sixel pixels where the terminal has them. Keys
// come raw from standard input; the terminal is given back as it was.
#pragma once

#include <memory>

#include "velmora/backends/backend.h"

namespace velmora::backends {

std::unique_ptr<Backend> create_terminal_backend();

// Standard input and output are both a terminal, so the picture can be shown
// and keys read there: where no display opens, the terminal stands in.
bool terminal_at_hand();
// The line told on the restored terminal after a run it stood in for.
extern const char terminal_stand_in_note[];

// Puts the terminal back (mode, screen, cursor, colours, held error output)
// when the process is about to end without its end sequence. Safe inside a
// signal handler; does nothing when the terminal was not taken.
void give_back_terminal_now();

}  // namespace velmora::backends
