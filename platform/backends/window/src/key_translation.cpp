#include "key_translation.h"

#include <array>
#include <cstdint>

namespace velmora::backends::window {

namespace {

enum class Held { plain, shift, ctrl, alt };

Held held(Uint16 mod) {
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool alt = (mod & KMOD_ALT) != 0;
  // AltGr (reported as Mode, or as Ctrl+Alt) makes characters, not commands.
  if ((mod & KMOD_MODE) || (ctrl && alt)) return Held::plain;
  if (ctrl) return Held::ctrl;
  if (alt) return Held::alt;
  if (mod & KMOD_SHIFT) return Held::shift;
  return Held::plain;
}

KeyPress key(std::uint8_t ascii) { return {KeyAction::key, {ascii, 0}}; }
KeyPress extended(std::uint8_t code) { return {KeyAction::key, {0, code}}; }
constexpr KeyPress nothing{KeyAction::none, {0, 0}};
constexpr KeyPress text{KeyAction::text, {0, 0}};

// Extended codes of a key alone and with Shift, Ctrl and Alt (0: no key).
struct Codes {
  SDL_Keycode sym;
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<Codes, 12> function_keys{{
    {SDLK_F1, 59, 84, 94, 104},  {SDLK_F2, 60, 85, 95, 105},  {SDLK_F3, 61, 86, 96, 106},
    {SDLK_F4, 62, 87, 97, 107},  {SDLK_F5, 63, 88, 98, 108},  {SDLK_F6, 64, 89, 99, 109},
    {SDLK_F7, 65, 90, 100, 110}, {SDLK_F8, 66, 91, 101, 111}, {SDLK_F9, 67, 92, 102, 112},
    {SDLK_F10, 68, 93, 103, 113}, {SDLK_F11, 133, 135, 137, 139}, {SDLK_F12, 134, 136, 138, 140},
}};

// The grey keys; Shift does not change them.
constexpr std::array<Codes, 10> navigation_keys{{
    {SDLK_HOME, 71, 71, 119, 151},     {SDLK_UP, 72, 72, 141, 152},
    {SDLK_PAGEUP, 73, 73, 132, 153},   {SDLK_LEFT, 75, 75, 115, 155},
    {SDLK_RIGHT, 77, 77, 116, 157},    {SDLK_END, 79, 79, 117, 159},
    {SDLK_DOWN, 80, 80, 145, 160},     {SDLK_PAGEDOWN, 81, 81, 118, 161},
    {SDLK_INSERT, 82, 82, 146, 162},   {SDLK_DELETE, 83, 83, 147, 163},
}};

// The keypad with Num Lock off acts as the grey keys.
constexpr std::array<std::pair<SDL_Keycode, SDL_Keycode>, 11> keypad_navigation{{
    {SDLK_KP_7, SDLK_HOME}, {SDLK_KP_8, SDLK_UP},       {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_4, SDLK_LEFT}, {SDLK_KP_6, SDLK_RIGHT},    {SDLK_KP_1, SDLK_END},
    {SDLK_KP_2, SDLK_DOWN}, {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE}, {SDLK_KP_5, SDLK_KP_5},
}};

std::uint8_t pick(const Codes& codes, Held how) {
  switch (how) {
    case Held::plain: return codes.plain;
    case Held::shift: return codes.shift;
    case Held::ctrl: return codes.ctrl;
    case Held::alt: return codes.alt;
  }
  return 0;
}

template <std::size_t N>
const Codes* find(const std::array<Codes, N>& table, SDL_Keycode sym) {
  for (const Codes& codes : table)
    if (codes.sym == sym) return &codes;
  return nullptr;
}

// Alt with a letter, digit or punctuation gives the key's scan code.
std::uint8_t alt_code(SDL_Keycode sym) {
  static constexpr char rows[] = "qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
  if (sym >= '1' && sym <= '9') return static_cast<std::uint8_t>(120 + (sym - '1'));
  if (sym == '0') return 129;
  if (sym == '-') return 130;
  if (sym == '=') return 131;
  for (int i = 0; i < static_cast<int>(sizeof rows) - 1; ++i)
    if (rows[i] != '\0' && rows[i] == sym) return static_cast<std::uint8_t>(16 + i);
  return 0;
}

// Ctrl with a letter or one of the few other keys that have a control code.
KeyPress ctrl_key(SDL_Keycode sym) {
  if (sym >= 'a' && sym <= 'z') return key(static_cast<std::uint8_t>(sym - 'a' + 1));
  switch (sym) {
    case '[': return key(27);
    case '\\': return key(28);
    case ']': return key(29);
    case '6': return key(30);
    case '-': return key(31);
    case '2': return extended(3);
    case ' ': return key(' ');
    default: return nothing;
  }
}

KeyPress printable(SDL_Keycode sym, Held how) {
  if (how == Held::ctrl) return ctrl_key(sym);
  if (how == Held::alt) {
    std::uint8_t code = alt_code(sym);
    return code ? extended(code) : nothing;
  }
  return text;
}

KeyPress keypad(SDL_Keycode sym, Uint16 mod, Held how) {
  for (auto [pad, grey] : keypad_navigation) {
    if (pad != sym) continue;
    // Shift turns Num Lock around, as it always did.
    if (((mod & KMOD_NUM) != 0) != (how == Held::shift)) return text;
    if (grey == SDLK_KP_5) return how == Held::ctrl ? extended(143) : extended(76);
    std::uint8_t code = pick(*find(navigation_keys, grey), how);
    return code ? extended(code) : nothing;
  }
  switch (sym) {
    case SDLK_KP_PLUS: case SDLK_KP_MINUS: case SDLK_KP_MULTIPLY: case SDLK_KP_DIVIDE:
      return how == Held::plain || how == Held::shift ? text : nothing;
    default: return nothing;
  }
}

}  // namespace

KeyPress translate_key(SDL_Keycode sym, Uint16 mod) {
  Held how = held(mod);
  switch (sym) {
    case SDLK_PRINTSCREEN: return {KeyAction::screenshot, {0, 0}};
    case SDLK_PAUSE: return {KeyAction::pause, {0, 0}};
    case SDLK_F5:
      // Desktops often keep PrintScreen for themselves.
      if (how == Held::ctrl) return {KeyAction::screenshot, {0, 0}};
      if ((mod & KMOD_CTRL) && (mod & KMOD_ALT) && !(mod & (KMOD_SHIFT | KMOD_MODE)))
        return {KeyAction::record, {0, 0}};
      break;
    case SDLK_F6:
      // Where Ctrl+Alt+F-keys switch consoles and never reach a program.
      if (how == Held::ctrl) return {KeyAction::record, {0, 0}};
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (how == Held::alt) return {KeyAction::fullscreen, {0, 0}};
      return key(how == Held::ctrl ? 10 : 13);
    case SDLK_ESCAPE: return how == Held::alt ? extended(1) : key(27);
    case SDLK_BACKSPACE:
      if (how == Held::alt) return extended(14);
      return key(how == Held::ctrl ? 127 : 8);
    case SDLK_TAB:
      switch (how) {
        case Held::plain: return key(9);
        case Held::shift: return extended(15);
        case Held::ctrl: return extended(148);
        case Held::alt: return extended(165);
      }
      return nothing;
    default: break;
  }
  if (const Codes* codes = find(function_keys, sym)) return extended(pick(*codes, how));
  if (const Codes* codes = find(navigation_keys, sym)) return extended(pick(*codes, how));
  if (sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD) return keypad(sym, mod, how);
  if (sym >= ' ' && sym <= '~') return printable(sym, how);
  // Characters of other layouts come as text; everything else (modifiers,
  // media keys, keys with no code) is no key at all.
  if (!(sym & SDLK_SCANCODE_MASK) && sym > '~') return how == Held::plain || how == Held::shift ? text : nothing;
  return nothing;
}

}  // namespace velmora::backends::window
