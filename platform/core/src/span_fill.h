// The core's span store: one value over a run of bytes on a row that the
// caller has clipped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::core {

// Short runs are most of what polygons write: up to 64 bytes a few
// overlapping stores beat a call to memset, which also makes the caller
// save and restore what it keeps in registers; above, memset's own wide
// stores win.
[[gnu::always_inline]] inline void fill_bytes(std::uint8_t* destination, std::size_t count,
                                              std::uint8_t value) {
  if (count > 64) {
    std::memset(destination, value, count);
    return;
  }
  const std::uint64_t eight = 0x0101010101010101ull * value;
  if (count >= 16) {
    // Four stores cover any count up to 64, so polygons' spans, whose
    // widths wander across 32, take no branch on it.
    const std::uint64_t sixteen[2] = {eight, eight};
    std::memcpy(destination, sixteen, 16);
    std::memcpy(destination + std::min<std::size_t>(16, count - 16), sixteen, 16);
    std::memcpy(destination + std::max<std::size_t>(count, 32) - 32, sixteen, 16);
    std::memcpy(destination + count - 16, sixteen, 16);
  } else if (count >= 8) {
    std::memcpy(destination, &eight, 8);
    std::memcpy(destination + count - 8, &eight, 8);
  } else if (count >= 4) {
    const auto four = static_cast<std::uint32_t>(eight);
    std::memcpy(destination, &four, 4);
    std::memcpy(destination + count - 4, &four, 4);
  } else if (count > 0) {
    // Written out: the compiler turns a loop here into a call to memset.
    destination[0] = value;
    destination[count / 2] = value;
    destination[count - 1] = value;
  }
}

// The same count bytes of `rows` rows, `stride` apart: a rectangle's rows
// are all alike, so the stores of one are chosen once for all. Nothing the
// stores could overwrite is read in the loop.
inline void fill_rows(std::uint8_t* row, std::ptrdiff_t stride, int rows, std::size_t count,
                      std::uint8_t value) {
  if (count < 16 || count > 64) {
    for (int n = 0; n < rows; ++n, row += stride) fill_bytes(row, count, value);
    return;
  }
  // Stores at 0, 16 and 32 as far as they fit, and one that ends the row.
  const std::uint64_t eight = 0x0101010101010101ull * value;
  const std::uint64_t sixteen[2] = {eight, eight};
  const std::size_t last = count - 16;
  const bool second = count > 32, third = count > 48;
  for (int n = 0; n < rows; ++n, row += stride) {
    std::memcpy(row, sixteen, 16);
    if (second) std::memcpy(row + 16, sixteen, 16);
    if (third) std::memcpy(row + 32, sixteen, 16);
    std::memcpy(row + last, sixteen, 16);
  }
}

}  // namespace velmora::core
