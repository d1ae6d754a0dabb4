// What the backend takes from the terminal, and gives back on every way out:
// the input mode (raw, no echo, Ctrl+C a key), the screen (alternate screen,
// cursor hidden, colours and line wrap set), and error output, which is held
// while the picture is up and shown after it. The giving back is safe inside
// a signal handler, so a crash and a second signal leave the terminal usable,
// and a stop signal gives it back until the program is continued.
#pragma once

namespace velmora::backends::terminal {

// Raw input on standard input; false when it is not a terminal.
bool take_input();
// The alternate screen with the cursor hidden and lines not wrapped.
void take_screen();
// Error output goes to a hidden buffer while the picture is up, when it
// would otherwise land on the picture.
void hold_error_output();

// A stop signal gives everything back before the process stops. Once it
// was continued this is true (once): the caller takes the terminal again,
// with the screen when the picture is up, and redraws all of it.
bool take_continued();
void take_again(bool screen);

// Each of these does nothing when its part was not taken.
void give_back_screen();       // the normal screen, cursor and colours
void give_back_error_output(); // what was held is written out now
void give_back_input();        // the terminal's own mode

// Standard output without loss: a write interrupted or cut short goes on.
// False once the terminal is gone.
bool write_out(const char* bytes, unsigned long size);

}  // namespace velmora::backends::terminal
