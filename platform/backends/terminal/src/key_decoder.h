// Turns the bytes a terminal sends for key presses into the keys getch
// gives: characters as they are, Ctrl+letter as its control code, and the
// escape sequences of arrows, function and editing keys as their extended
// codes, with Shift, Ctrl and Alt where the terminal reports them.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/core/key_buffer.h"

namespace velmora::backends::terminal {

class KeyDecoder {
 public:
  // A control sequence longer than this is no key: it is dropped to its
  // final byte without being kept.
  static constexpr std::size_t longest_sequence = 32;

  // What became of the bytes fed so far; every byte is in one of them.
  struct Tally {
    std::size_t keyed = 0;    // in sequences that gave keys
    std::size_t dropped = 0;  // in sequences that gave none
  };

  // Decodes what was read; a sequence cut short at the end waits for the next
  // bytes, except a lone ESC, which is the Esc key.
  void feed(std::span<const std::uint8_t> bytes, std::vector<core::Key>& keys);

  const Tally& tally() const { return tally_; }
  std::size_t pending() const { return pending_.size(); }
  // The screenshot (Ctrl+F5) and recording keys (Ctrl+Alt+F5, Ctrl+F6)
  // decoded since the last call; they are no keys of the program's.
  std::vector<PictureKey> take_picture_keys() { return std::exchange(picture_keys_, {}); }

 private:
  // Decodes one key or sequence at the start of rest; returns the bytes
  // used, or 0 when the sequence is not complete yet.
  std::size_t decode_one(std::span<const std::uint8_t> rest, std::vector<core::Key>& keys);
  std::size_t decode_csi(std::span<const std::uint8_t> rest, std::vector<core::Key>& keys);
  std::size_t decode_ss3(std::span<const std::uint8_t> rest, std::vector<core::Key>& keys);
  // Inside a sequence too long to keep: its bytes up to the final one.
  std::size_t skip_long(std::span<const std::uint8_t> rest);

  std::vector<std::uint8_t> pending_;
  bool skipping_ = false;
  Tally tally_;
  std::vector<PictureKey> picture_keys_;
};

}  // namespace velmora::backends::terminal
