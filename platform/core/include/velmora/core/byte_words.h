// Eight bytes of a page at a time: comparing and searching runs of colour
// numbers a word at a time, whatever the alignment.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace velmora::core {

inline std::uint64_t word_at(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Of a word that is not zero, the byte that comes first, or last, in memory
// among those set.
inline int first_byte_set(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(word) / 8;
  else return std::countl_zero(word) / 8;
}
inline int last_byte_set(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(word) / 8;
  else return 7 - std::countr_zero(word) / 8;
}

}  // namespace velmora::core
