// What a key press in the window means: a key for the keyboard buffer, a
// character to take from the text input that follows, one of the window's
// own commands, or nothing (a modifier alone, a key the keyboard never had).
#pragma once

#include <SDL.h>

#include "velmora/core/key_buffer.h"

namespace velmora::backends::window {

enum class KeyAction {
  none,
  key,        // put key into the buffer
  text,       // the character comes with the text input event
  fullscreen, // Alt+Enter
  screenshot, // PrintScreen, Ctrl+F5
  record,     // Ctrl+Alt+F5, Ctrl+F6: start or stop a recording
  pause,      // Pause
};

struct KeyPress {
  KeyAction action;
  core::Key key;  // for KeyAction::key
  friend bool operator==(const KeyPress& a, const KeyPress& b) {
    return a.action == b.action && a.key.ascii == b.key.ascii && a.key.code == b.key.code;
  }
};

// The meaning of a press of sym with the modifiers mod, with the codes getch
// gives: ascii (Ctrl+letter its control code), or 0 and the scan code.
KeyPress translate_key(SDL_Keycode sym, Uint16 mod);

}  // namespace velmora::backends::window
