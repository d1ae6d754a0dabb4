// The keyboard buffer against a plain queue: up to 16 keys, oldest first, a
// key pressed while it is full dropped, an extended key read as 0 and then
// its code.
#include <deque>
#include <string>

#include "velmora/core/key_buffer.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {

Finding check_key_buffer(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  core::KeyBuffer buffer;
  std::deque<core::Key> model;
  int pending = -1;  // the code still to come of an extended key read half
  for (int step = 0; !in.empty() && step < 4096; ++step) {
    const std::string at = "step " + std::to_string(step) + ": ";
    switch (in.small_below(4)) {
      case 0:
      case 1: {
        const core::Key key{in.small_below(3) == 0 ? std::uint8_t{0} : in.byte(), in.byte()};
        const bool fits = model.size() < core::KeyBuffer::capacity;
        if (buffer.push(key) != fits) return at + "push took a key it should drop, or dropped one it should take";
        if (fits) model.push_back(key);
        break;
      }
      case 2: {
        if (buffer.empty() != (model.empty() && pending < 0)) return at + "empty() is wrong";
        if (buffer.empty()) break;
        int expected;
        if (pending >= 0) {
          expected = pending;
          pending = -1;
        } else {
          const core::Key key = model.front();
          model.pop_front();
          expected = key.ascii;
          if (key.ascii == 0) pending = key.code;
        }
        if (const int got = buffer.read(); got != expected)
          return at + "read " + std::to_string(got) + ", expected " + std::to_string(expected);
        break;
      }
      default:
        if (in.small_below(8) == 0) {
          buffer.clear();
          model.clear();
          pending = -1;
        }
        break;
    }
    if (buffer.size() != static_cast<int>(model.size()))
      return at + "size " + std::to_string(buffer.size()) + ", expected " + std::to_string(model.size());
  }
  return std::nullopt;
}

}  // namespace velmora::fuzz
