// Writing one value over a run of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::core {

// Short runs are most of what polygons write: a few overlapping stores beat
// a call to memset for them.
[[gnu::always_inline]] inline void fill_bytes(std::uint8_t* destination, std::size_t count,
                                              std::uint8_t value) {
  const std::uint64_t eight = 0x0101010101010101ull * value;
  const std::uint64_t sixteen[2] = {eight, eight};
  const auto store16 = [&](std::size_t at) { std::memcpy(destination + at, sixteen, 16); };
  if (count > 64) {
    if (count > 512) {
      std::memset(destination, value, count);
      return;
    }
    for (std::size_t i = 0; i + 16 < count; i += 16) store16(i);
    store16(count - 16);
  } else if (count > 48) {
    store16(0);
    store16(16);
    store16(32);
    store16(count - 16);
  } else if (count > 32) {
    store16(0);
    store16(16);
    store16(count - 16);
  } else if (count >= 16) {
    store16(0);
    store16(count - 16);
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

// One value over the same `count` bytes of `rows` rows `stride` apart. The
// stores of a row are chosen once for all of them, and the value is built
// once: the loop holds nothing the stores could overwrite.
inline void fill_block(std::uint8_t* first_row, std::ptrdiff_t stride, std::size_t rows,
                       std::size_t count, std::uint8_t value) {
  const std::uint64_t eight = 0x0101010101010101ull * value;
  const std::uint64_t sixteen[2] = {eight, eight};
  const auto each_row = [&](auto store_row) {
    std::uint8_t* row = first_row;
    for (std::size_t n = 0; n < rows; ++n, row += stride) store_row(row);
  };
  const auto store16 = [&](std::uint8_t* at) { std::memcpy(at, sixteen, 16); };
  if (count > 64 || count < 16) {
    each_row([&](std::uint8_t* row) { fill_bytes(row, count, value); });
  } else if (count > 48) {
    each_row([&](std::uint8_t* row) {
      store16(row);
      store16(row + 16);
      store16(row + 32);
      store16(row + count - 16);
    });
  } else if (count > 32) {
    each_row([&](std::uint8_t* row) {
      store16(row);
      store16(row + 16);
      store16(row + count - 16);
    });
  } else {
    each_row([&](std::uint8_t* row) {
      store16(row);
      store16(row + count - 16);
    });
  }
}

}  // namespace velmora::core
