#include "key_decoder.h"

#include <array>
#include <string_view>

namespace velmora::backends::terminal {
namespace {

enum class Held { plain, shift, ctrl, alt };

// The modifier parameter of a sequence: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Held held(int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const bool ctrl = bits & 4, alt = bits & 2;
  // Ctrl+Alt makes characters on some layouts, not commands.
  if (ctrl && alt) return Held::plain;
  if (ctrl) return Held::ctrl;
  if (alt) return Held::alt;
  if (bits & 1) return Held::shift;
  return Held::plain;
}

// Extended codes of a key alone and with Shift, Ctrl and Alt, as the
// keyboard's scan codes always gave them.
struct Codes {
  std::uint8_t plain, shift, ctrl, alt;
  std::uint8_t pick(Held how) const {
    switch (how) {
      case Held::plain: return plain;
      case Held::shift: return shift;
      case Held::ctrl: return ctrl;
      case Held::alt: return alt;
    }
    return 0;
  }
};

constexpr std::array<Codes, 12> function_keys{{
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},   {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},  {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
}};

enum Grey { home, up, page_up, left, right, end, down, page_down, insert, del };
constexpr std::array<Codes, 10> grey_keys{{
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153}, {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160}, {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
}};

core::Key key(std::uint8_t ascii) { return {ascii, 0}; }
core::Key extended(std::uint8_t code) { return {0, code}; }

void add_extended(std::vector<core::Key>& keys, std::uint8_t code) {
  if (code != 0) keys.push_back(extended(code));
}

// Alt with a letter, digit or punctuation gives the key's scan code.
std::uint8_t alt_code(std::uint8_t c) {
  static constexpr char layout[] = "qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
  constexpr std::string_view rows(layout, sizeof layout - 1);
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] != '\0' && rows[i] == static_cast<char>(c)) return static_cast<std::uint8_t>(16 + i);
  return 0;
}

// A byte that stands for a key on its own.
void plain_byte(std::uint8_t c, std::vector<core::Key>& keys) {
  switch (c) {
    case 0x00: keys.push_back(extended(3)); return;  // Ctrl+2, Ctrl+Space
    case 0x7F: keys.push_back(key(8)); return;       // Backspace
    default: break;
  }
  if (c < 0x80) keys.push_back(key(c));
  // Bytes of other characters are not keys the keyboard had.
}

// The grey key or function key that a final byte (A, H, P, ...) names.
const Codes* letter_key(std::uint8_t final) {
  switch (final) {
    case 'A': return &grey_keys[up];
    case 'B': return &grey_keys[down];
    case 'C': return &grey_keys[right];
    case 'D': return &grey_keys[left];
    case 'H': return &grey_keys[home];
    case 'F': return &grey_keys[end];
    case 'P': return &function_keys[0];
    case 'Q': return &function_keys[1];
    case 'R': return &function_keys[2];
    case 'S': return &function_keys[3];
    default: return nullptr;
  }
}

// The key of "ESC [ n ~".
const Codes* tilde_key(int n) {
  switch (n) {
    case 1: case 7: return &grey_keys[home];
    case 2: return &grey_keys[insert];
    case 3: return &grey_keys[del];
    case 4: case 8: return &grey_keys[end];
    case 5: return &grey_keys[page_up];
    case 6: return &grey_keys[page_down];
    case 11: case 12: case 13: case 14: case 15: return &function_keys[static_cast<std::size_t>(n - 11)];
    case 17: case 18: case 19: case 20: case 21: return &function_keys[static_cast<std::size_t>(n - 12)];
    case 23: case 24: return &function_keys[static_cast<std::size_t>(n - 13)];
    default: return nullptr;
  }
}

bool is_final(std::uint8_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<core::Key>& keys) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  std::size_t used = 0;
  while (!pending_.empty()) {
    used = decode_one(keys);
    if (used == 0) break;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  }
  // Nothing followed this ESC in the same read: the key itself.
  if (pending_.size() == 1 && pending_[0] == 0x1B) {
    keys.push_back(key(27));
    pending_.clear();
  }
  // A sequence that never ends is not kept for ever.
  if (pending_.size() > 64) pending_.clear();
}

std::size_t KeyDecoder::decode_one(std::vector<core::Key>& keys) {
  const std::uint8_t c = pending_[0];
  if (c >= 0x80) {
    // A character of more than one byte: skip its continuation bytes.
    std::size_t n = 1;
    while (n < pending_.size() && (pending_[n] & 0xC0) == 0x80) ++n;
    return n;
  }
  if (c != 0x1B) {
    plain_byte(c, keys);
    return 1;
  }
  if (pending_.size() < 2) return 0;
  const std::uint8_t next = pending_[1];
  if (next == '[') return decode_csi(keys);
  if (next == 'O') return decode_ss3(keys);
  if (next == 0x1B) {
    keys.push_back(key(27));
    return 1;
  }
  // ESC before a key is that key with Alt.
  if (next == 0x7F || next == 0x08) {
    keys.push_back(extended(14));
  } else if (next == '\r') {
    keys.push_back(key(13));
  } else if (next < 0x20) {
    plain_byte(next, keys);
  } else if (next < 0x80) {
    add_extended(keys, alt_code(next));
  } else {
    return 1;  // ESC then a character of more than one byte
  }
  return 2;
}

std::size_t KeyDecoder::decode_csi(std::vector<core::Key>& keys) {
  // ESC [ [ A .. E: F1 to F5 on the Linux console.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) return 0;
    const std::uint8_t f = pending_[3];
    if (f >= 'A' && f <= 'E') add_extended(keys, function_keys[f - 'A'].plain);
    return 4;
  }
  std::size_t i = 2;
  const bool answer = i < pending_.size() && pending_[i] == '?';
  int numbers[2] = {0, 1};
  int count = 0;
  std::string parameters;
  for (; i < pending_.size(); ++i) {
    const std::uint8_t c = pending_[i];
    if (is_final(c)) break;
    parameters += static_cast<char>(c);
    if (c >= '0' && c <= '9') {
      int& n = numbers[count < 2 ? count : 1];
      if (n < 1000) n = n * 10 + (c - '0');
    } else if (c == ';') {
      if (++count == 1) numbers[1] = 0;
    }
  }
  if (i == pending_.size()) return 0;
  const std::uint8_t final = pending_[i];
  const std::size_t used = i + 1;
  if (answer) {
    if (final == 'c') {
      device_attributes_ = parameters;
      answered_ = true;
    }
    return used;
  }
  const Held how = held(count >= 1 ? numbers[1] : 1);
  // Modifier 5 is Ctrl, 7 Ctrl+Alt.
  const int modifiers = count >= 1 ? numbers[1] : 1;
  if (final == '~' && numbers[0] == 15 && modifiers == 5) {
    picture_keys_.push_back(PictureKey::screenshot);
  } else if (final == '~' && ((numbers[0] == 15 && modifiers == 7) || (numbers[0] == 17 && modifiers == 5))) {
    picture_keys_.push_back(PictureKey::record);
  } else if (final == '~') {
    if (const Codes* codes = tilde_key(numbers[0])) add_extended(keys, codes->pick(how));
  } else if (final == 'Z') {
    add_extended(keys, 15);  // Shift+Tab
  } else if (const Codes* codes = letter_key(final)) {
    add_extended(keys, codes->pick(how));
  }
  return used;
}

std::size_t KeyDecoder::decode_ss3(std::vector<core::Key>& keys) {
  if (pending_.size() < 3) return 0;
  const std::uint8_t final = pending_[2];
  if (final == 'M') keys.push_back(key(13));  // keypad Enter
  else if (const Codes* codes = letter_key(final)) add_extended(keys, codes->plain);
  return 3;
}

}  // namespace velmora::backends::terminal
