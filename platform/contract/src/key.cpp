/*
 * Holds the keys and their descriptions in one constant table, which other code reads through a
 * span.
 */
#include "velmora/contract/key.h"

namespace velmora::contract {
namespace {

// A new key: a row here, then `cmake --build build/release --target contract_documents`.
constexpr Key table[] = {
    {"Alt+Enter", "full screen on and off", KeyWhere::window_and_page},
    {"F", "full screen on and off", KeyWhere::page},
    {"PrintScreen", "saves the picture as shown to `PROGRAM-0000.png`, `-0001`, ... in the current folder",
     KeyWhere::window},
    {"Ctrl+F5", "the same as PrintScreen, for desktops that keep PrintScreen for themselves",
     KeyWhere::window_and_terminal},
    {"Ctrl+Alt+F5, Ctrl+F6",
     "starts recording the picture as shown to `PROGRAM-0000.gif`, `-0001`, ... (the first number free in the "
     "current folder; `VELMORA_KEY_RECORDING=mp4` for `.mp4`); the same key again stops and finishes the file, "
     "as does the end of the program. Ctrl+F6 is for consoles and desktops where Ctrl+Alt+F-keys switch "
     "virtual terminals",
     KeyWhere::window_and_terminal},
    {"Pause", "holds the animation until the next key, which is then ignored", KeyWhere::window},
};

}  // namespace

// The array has static storage, so the span and pointers to its rows stay valid for the whole run.
// Descriptions mark code with backquotes and end without a full stop, because the manual page puts
// the place in brackets and the stop after them.
std::span<const Key> keys() { return table; }

}  // namespace velmora::contract
