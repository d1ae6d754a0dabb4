// Reads a fuzz input as a stream of small values. Reading past the end gives
// zeros, so every input, however short, is a complete run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool empty() const { return position_ >= data_.size(); }

  std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(u16()) | static_cast<std::uint32_t>(u16()) << 16; }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // 0..n-1 (n >= 1).
  int below(int n) { return static_cast<int>(u16() % static_cast<unsigned>(n)); }
  int small_below(int n) { return static_cast<int>(byte() % static_cast<unsigned>(n)); }

  // Up to n of the remaining bytes, as text.
  std::string_view text(std::size_t n) {
    const std::size_t count = n < data_.size() - position_ ? n : data_.size() - position_;
    const auto* first = reinterpret_cast<const char*>(data_.data() + position_);
    position_ += count;
    return {first, count};
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace velmora::fuzz
