// The terminal backend: the page in the terminal's own character cells, two
// pixel rows a cell, or as sixel pixels where the terminal has them. Keys
// come raw from standard input; the terminal is given back as it was.
#pragma once

#include <memory>

#include "velmora/backends/backend.h"

namespace velmora::backends {

std::unique_ptr<Backend> create_terminal_backend();

// Standard input and output are both a terminal that can place the cursor,
// so the picture can be shown and keys read there: where no display opens,
// the terminal stands in.
bool terminal_at_hand();
// Why the picture cannot be shown in this terminal ("TERM=dumb cannot place
// the cursor"); empty when it can.
std::string terminal_unusable_here();
// How the user asks for it: "VELMORA_VIDEO=terminal to show ...".
extern const char terminal_offer[];
// The line told on the restored terminal after a run it stood in for.
extern const char terminal_stand_in_note[];

// The run is ending: from now on a write to the terminal that it takes
// nothing of for a second gives up, so that a stalled terminal cannot keep
// the program from ending. Safe inside a signal handler.
void bound_terminal_writes();

// Puts the terminal back (mode, screen, cursor, colours, held error output)
// when the process is about to end without its end sequence. Safe inside a
// signal handler; does nothing when the terminal was not taken. Its writes
// give up on a terminal that takes nothing for a second; the mode is put
// back all the same.
void give_back_terminal_now();

}  // namespace velmora::backends
