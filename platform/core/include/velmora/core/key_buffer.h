// The one keyboard buffer: up to 16 keys, oldest first.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::core {

// A key as getch gives it: ascii != 0 for an ordinary key; ascii == 0 and a
// code for an extended key (arrows, function keys), read as 0, then code.
struct Key {
  std::uint8_t ascii;
  std::uint8_t code;
};

class KeyBuffer {
 public:
  static constexpr int capacity = 16;
  // A key pressed while the buffer is full is dropped; returns false then.
  bool push(Key key);
  bool empty() const { return count_ == 0 && !pending_code_; }
  int size() const { return count_; }
  // One getch: an extended key yields 0 now and its code on the next read.
  // Precondition: !empty().
  int read();
  void clear();

 private:
  std::array<Key, capacity> keys_{};
  int head_ = 0;
  int count_ = 0;
  bool pending_code_ = false;
  std::uint8_t pending_ = 0;
};

}  // namespace velmora::core
