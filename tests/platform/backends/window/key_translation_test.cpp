/*
 * Checks translate_key against tables of SDL keys, modifiers and the press each must give. A press
 * is an action with two code bytes: a character code in the first, or zero there and a scan code
 * in the second. Small helpers build the expected presses and one shared loop compares them, so a
 * test is little more than its table. Keys go in as plain values, so no window is opened.
 */
#include "key_translation.h"

#include <gtest/gtest.h>

namespace velmora::backends::window {
namespace {

constexpr KeyPress key(int ascii) { return {KeyAction::key, {static_cast<std::uint8_t>(ascii), 0}}; }
constexpr KeyPress extended(int code) { return {KeyAction::key, {0, static_cast<std::uint8_t>(code)}}; }
// Differs from none only in its action: neither carries a code, but text says the character comes
// as text input.
constexpr KeyPress text{KeyAction::text, {0, 0}};
constexpr KeyPress none{KeyAction::none, {0, 0}};
constexpr KeyPress command(KeyAction action) { return {action, {0, 0}}; }

struct Case {
  SDL_Keycode sym;
  Uint16 mod;
  KeyPress press;
};

void check(std::initializer_list<Case> cases) {
  // EXPECT_EQ does not stop the loop, so one run reports every wrong row; the message names the
  // key because the failing line is the same for all.
  for (const Case& c : cases)
    EXPECT_EQ(translate_key(c.sym, c.mod), c.press)
        << SDL_GetKeyName(c.sym) << " mod " << c.mod;
}

TEST(KeyTranslation, CharactersComeWithTheirTextInput) {
  // The last row has Ctrl and Alt down and is still text: AltGr can be reported that way, and
  // reading it as a chord would lose the character.
  check({{SDLK_a, KMOD_NONE, text},
         {SDLK_a, KMOD_LSHIFT, text},
         {SDLK_a, KMOD_CAPS, text},
         {SDLK_5, KMOD_NONE, text},
         {SDLK_SPACE, KMOD_NONE, text},
         {SDLK_SLASH, KMOD_RSHIFT, text},
         {SDLK_KP_PLUS, KMOD_NONE, text},
         {SDLK_KP_7, KMOD_NUM, text},
         {0xE9, KMOD_NONE, text},            // a letter of another layout
         {SDLK_q, KMOD_MODE, text},          // AltGr
         {SDLK_q, KMOD_LCTRL | KMOD_RALT, text}});
}

TEST(KeyTranslation, ControlKeysAndControlCodes) {
  // Ctrl with a letter gives the low five bits of its character: c is 99, so 3; [ is 91, so 27,
  // the same as Escape.
  check({{SDLK_RETURN, KMOD_NONE, key(13)},
         {SDLK_KP_ENTER, KMOD_NONE, key(13)},
         {SDLK_RETURN, KMOD_LCTRL, key(10)},
         {SDLK_ESCAPE, KMOD_NONE, key(27)},
         {SDLK_BACKSPACE, KMOD_NONE, key(8)},
         {SDLK_BACKSPACE, KMOD_LCTRL, key(127)},
         {SDLK_TAB, KMOD_NONE, key(9)},
         {SDLK_TAB, KMOD_LSHIFT, extended(15)},
         {SDLK_a, KMOD_LCTRL, key(1)},
         {SDLK_c, KMOD_RCTRL, key(3)},
         {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, key(26)},
         {SDLK_LEFTBRACKET, KMOD_LCTRL, key(27)},
         {SDLK_2, KMOD_LCTRL, extended(3)},
         {SDLK_1, KMOD_LCTRL, none}});
}

TEST(KeyTranslation, ExtendedKeysGiveTheirScanCodes) {
  // F1 to F10 count up from a base the modifier chooses, 59 plain, 84 with Shift, 94 with Ctrl,
  // 104 with Alt, so plain F10 is 59 + 9 = 68; F11 and F12 lie outside that run. Shift leaves Up
  // at 72, but Ctrl moves Left from 75 to 115.
  check({{SDLK_F1, KMOD_NONE, extended(59)},   {SDLK_F10, KMOD_NONE, extended(68)},
         {SDLK_F11, KMOD_NONE, extended(133)}, {SDLK_F12, KMOD_NONE, extended(134)},
         {SDLK_F1, KMOD_LSHIFT, extended(84)}, {SDLK_F1, KMOD_LCTRL, extended(94)},
         {SDLK_F1, KMOD_LALT, extended(104)},  {SDLK_F12, KMOD_LALT, extended(140)},
         {SDLK_HOME, KMOD_NONE, extended(71)}, {SDLK_UP, KMOD_NONE, extended(72)},
         {SDLK_PAGEUP, KMOD_NONE, extended(73)}, {SDLK_LEFT, KMOD_NONE, extended(75)},
         {SDLK_RIGHT, KMOD_NONE, extended(77)}, {SDLK_END, KMOD_NONE, extended(79)},
         {SDLK_DOWN, KMOD_NONE, extended(80)}, {SDLK_PAGEDOWN, KMOD_NONE, extended(81)},
         {SDLK_INSERT, KMOD_NONE, extended(82)}, {SDLK_DELETE, KMOD_NONE, extended(83)},
         {SDLK_UP, KMOD_LSHIFT, extended(72)}, {SDLK_LEFT, KMOD_LCTRL, extended(115)},
         {SDLK_RIGHT, KMOD_LCTRL, extended(116)}, {SDLK_HOME, KMOD_LALT, extended(151)}});
}

TEST(KeyTranslation, KeypadWithoutNumLockIsTheGreyKeys) {
  // Shift reverses NumLock: with both, 8 is the Up key (72); with Shift alone it is a digit again.
  check({{SDLK_KP_8, KMOD_NONE, extended(72)},
         {SDLK_KP_2, KMOD_NONE, extended(80)},
         {SDLK_KP_0, KMOD_NONE, extended(82)},
         {SDLK_KP_PERIOD, KMOD_NONE, extended(83)},
         {SDLK_KP_5, KMOD_NONE, extended(76)},
         {SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, extended(72)},
         {SDLK_KP_8, KMOD_LSHIFT, text}});
}

TEST(KeyTranslation, AltWithAKeyGivesItsScanCode) {
  // Codes follow the keyboard's rows, not the alphabet: q to p are ten keys, 16 to 25. The digits
  // start at 1, so 0 comes last, at 129.
  check({{SDLK_q, KMOD_LALT, extended(16)}, {SDLK_p, KMOD_LALT, extended(25)},
         {SDLK_a, KMOD_LALT, extended(30)}, {SDLK_l, KMOD_LALT, extended(38)},
         {SDLK_z, KMOD_LALT, extended(44)}, {SDLK_m, KMOD_LALT, extended(50)},
         {SDLK_1, KMOD_LALT, extended(120)}, {SDLK_0, KMOD_LALT, extended(129)},
         {SDLK_ESCAPE, KMOD_LALT, extended(1)}});
}

TEST(KeyTranslation, TheWindowsOwnKeys) {
  // Ctrl+F5 and Ctrl+Alt+F5 differ only by Alt, so testing Ctrl alone would take a recording for a
  // screenshot. Without Ctrl, F5 is its base plus 4: 63, 88 with Shift, 108 with Alt.
  check({{SDLK_RETURN, KMOD_LALT, command(KeyAction::fullscreen)},
         {SDLK_KP_ENTER, KMOD_RALT, command(KeyAction::fullscreen)},
         {SDLK_PRINTSCREEN, KMOD_NONE, command(KeyAction::screenshot)},
         {SDLK_F5, KMOD_LCTRL, command(KeyAction::screenshot)},
         {SDLK_F5, KMOD_RCTRL, command(KeyAction::screenshot)},
         {SDLK_F5, static_cast<Uint16>(KMOD_LCTRL | KMOD_LALT), command(KeyAction::record)},
         {SDLK_F5, static_cast<Uint16>(KMOD_RCTRL | KMOD_LALT), command(KeyAction::record)},
         {SDLK_F6, KMOD_LCTRL, command(KeyAction::record)},
         {SDLK_F5, KMOD_NONE, extended(63)},  // the other F5s stay the program's
         {SDLK_F5, KMOD_LSHIFT, extended(88)},
         {SDLK_F5, KMOD_LALT, extended(108)},
         {SDLK_PAUSE, KMOD_NONE, command(KeyAction::pause)}});
}

TEST(KeyTranslation, ModifiersAloneAndKeysWithNoCodeAreNoKey) {
  // A modifier's own press can arrive with its flag already set, and must not be read as a chord
  // with itself.
  check({{SDLK_LSHIFT, KMOD_LSHIFT, none}, {SDLK_RCTRL, KMOD_RCTRL, none},
         {SDLK_LALT, KMOD_LALT, none},     {SDLK_LGUI, KMOD_LGUI, none},
         {SDLK_CAPSLOCK, KMOD_NONE, none}, {SDLK_NUMLOCKCLEAR, KMOD_NONE, none},
         {SDLK_MODE, KMOD_MODE, none},     {SDLK_F13, KMOD_NONE, none},
         {SDLK_AUDIOPLAY, KMOD_NONE, none}, {SDLK_MENU, KMOD_NONE, none}});
}

}  // namespace
}  // namespace velmora::backends::window
