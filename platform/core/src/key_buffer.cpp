/*
 * Queues keys in a ring: head_ is the oldest, and push writes count_ places after it, wrapping at
 * 16.
 */
#include "velmora/core/key_buffer.h"

namespace velmora::core {

bool KeyBuffer::push(Key key) {
  if (count_ == capacity) return false;
  keys_[static_cast<std::size_t>((head_ + count_) % capacity)] = key;
  ++count_;
  return true;
}

int KeyBuffer::read() {
  if (pending_code_) {
    pending_code_ = false;
    return pending_;
  }
  if (count_ == 0) return 0;  // misuse: nothing waiting
  const Key key = keys_[static_cast<std::size_t>(head_)];
  head_ = (head_ + 1) % capacity;
  --count_;
  if (key.ascii == 0) {
    // The code waits outside the ring: size() no longer counts this key, yet empty() stays false.
    pending_code_ = true;
    pending_ = key.code;
  }
  return key.ascii;
}

void KeyBuffer::clear() {
  head_ = 0;
  count_ = 0;
  pending_code_ = false;
  pending_ = 0;
}

}  // namespace velmora::core
