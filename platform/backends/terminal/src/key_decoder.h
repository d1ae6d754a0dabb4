// Turns the bytes a terminal sends for key presses into the keys getch
// gives: characters as they are, Ctrl+letter as its control code, and the
// escape sequences of arrows, function and editing keys as their extended
// codes, with Shift, Ctrl and Alt where the terminal reports them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/core/key_buffer.h"

namespace velmora::backends::terminal {

class KeyDecoder {
 public:
  // Decodes what was read; a sequence cut short at the end waits for the next
  // bytes, except a lone ESC, which is the Esc key.
  void feed(std::span<const std::uint8_t> bytes, std::vector<core::Key>& keys);

  // The terminal's answer to a device attributes query ("?62;4;6"), once seen.
  const std::string& device_attributes() const { return device_attributes_; }
  // The screenshot (Ctrl+F5) and recording keys (Ctrl+Alt+F5, Ctrl+F6)
  // decoded since the last call; they are no keys of the program's.
  std::vector<PictureKey> take_picture_keys() { return std::exchange(picture_keys_, {}); }
  bool answered() const { return answered_; }

 private:
  // Decodes one key or sequence at the start of pending_; returns the bytes
  // used, or 0 when the sequence is not complete yet.
  std::size_t decode_one(std::vector<core::Key>& keys);
  std::size_t decode_csi(std::vector<core::Key>& keys);
  std::size_t decode_ss3(std::vector<core::Key>& keys);

  std::vector<std::uint8_t> pending_;
  std::string device_attributes_;
  std::vector<PictureKey> picture_keys_;
  bool answered_ = false;
};

}  // namespace velmora::backends::terminal
