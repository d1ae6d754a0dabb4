// The sharp-bilinear scaler: each pixel is first scaled by a whole number
// with nearest neighbour (the smallest whole number that reaches the target,
// so that scale is never lost), then the result once linearly to the target
// size. Blending happens only across the boundaries of source pixels, so the
// picture stays crisp at any size and no row or column looks doubled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "letterbox.h"
#include "window_size.h"

namespace velmora::backends::window {

// One output pixel along an axis: the source pixels it lies between and the
// share of the second, 0..256 out of 256 (0 exactly when second == first).
struct Tap {
  int first;
  int second;
  int weight;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps for scaling source pixels to target pixels along one axis.
std::vector<Tap> sharp_taps(int source, int target);

// a and b mixed byte by byte: (a * (256 - weight) + b * weight + 128) / 256.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  std::uint32_t keep = 256 - weight;
  std::uint32_t low = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  std::uint32_t high = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight + 0x00800080u);
  return (low & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

// Target pixels [from, to) along an axis.
struct Span {
  int from;
  int to;
  friend bool operator==(const Span&, const Span&) = default;
};

class SharpBilinear {
 public:
  // Recomputes the tables when a size changed.
  void resize(Size source, Size target);
  Size source() const { return source_; }
  Size target() const { return target_; }

  // Writes target().height rows of target().width pixels to out (stride pixels
  // apart) from source().width * source().height colour numbers, each looked
  // up in colors (256 entries, any 32-bit format).
  void scale(const std::uint8_t* pixels, const std::uint32_t* colors, std::uint32_t* out,
             std::ptrdiff_t stride);

  // The target pixels that depend on the source pixels of part: every other
  // target pixel stays the same when only those change.
  Rect reach(Rect part) const;
  // Writes only the target pixels of part (out is still the target's top
  // left), exactly as scale() writes them.
  void scale_part(const std::uint8_t* pixels, const std::uint32_t* colors, std::uint32_t* out,
                  std::ptrdiff_t stride, Rect part);
  // The same for every target pixel in any of parts, a target row at a
  // time: parts side by side share the work of each row (a change is often
  // many narrow strips next to each other).
  void scale_parts(const std::uint8_t* pixels, const std::uint32_t* colors, std::uint32_t* out,
                   std::ptrdiff_t stride, std::span<const Rect> parts);

 private:
  // Columns [x0, x1) of one source row scaled across into line.
  void scale_row(int row, const std::uint8_t* pixels, const std::uint32_t* colors, std::uint32_t* line,
                 int x0, int x1) const;
  // The span's columns of a target row between the source rows of tap
  // (first scaled across, second too once needed): mixed where the two rows
  // differ in a source pixel those columns read, copied from first elsewhere.
  void mix_rows(const Tap& tap, const std::uint8_t* pixels, const std::uint32_t* colors,
                const std::uint32_t* first, const std::uint32_t*& second, std::uint32_t* out, Span span);
  // Source row scaled across over the spans_ of this target row, from the
  // cache when it is there; otherwise written to into (when given) or to a
  // line of the cache that does not hold the row keep.
  const std::uint32_t* scaled_row(int row, int keep, std::uint32_t* into,
                                  const std::uint8_t* pixels, const std::uint32_t* colors);
  // Target row y over spans_, at out (the row's start).
  void scale_target_row(int y, const std::uint8_t* pixels, const std::uint32_t* colors, std::uint32_t* out);
  // The columns of the parts that hold target row y, as spans rising and
  // apart; whether they are the spans of the row before.
  bool take_spans(int y);

  Size source_{0, 0};
  Size target_{0, 0};
  // Every column's taps, and for each source column s the first target
  // column that reads a source column past s.
  std::vector<int> first_columns_;
  std::vector<int> second_columns_;
  std::vector<std::uint32_t> column_weights_;
  std::vector<int> solid_end_;
  std::vector<Tap> rows_;
  // For each source column and row, the target ones that read it.
  std::vector<Span> column_reach_;
  std::vector<Span> row_reach_;
  // The last two source rows scaled across (rows blend at most two of them):
  // in a line of our own, or in a row of the output already written.
  struct Line {
    int row = -1;
    const std::uint32_t* pixels = nullptr;
    std::vector<std::uint32_t> own;
  };
  Line lines_[2];
  // The parts being scaled, left to right, and the current row's columns.
  std::vector<Rect> parts_;
  std::vector<Span> spans_;
  std::vector<Span> next_spans_;
  // The rows where a part begins or ends, rising.
  std::vector<int> cuts_;
};

}  // namespace velmora::backends::window
