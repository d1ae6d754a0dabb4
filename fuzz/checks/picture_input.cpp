/*
 * Turns fuzz bytes into an indexed picture: the size is read first, then the palette, then runs of
 * one colour painted over a page of index 0. A changed picture starts as a copy and goes through
 * the same palette and run readers, with every index kept below the palette's size.
 */
#include "picture_input.h"

namespace velmora::fuzz {
namespace {

void read_palette(ByteReader& in, InputFrame& frame) {
  const int colors = in.small_below(4) == 0 ? 256 : 1 + in.small_below(16);
  frame.palette.resize(static_cast<std::size_t>(colors));
  for (auto& c : frame.palette) c = {in.byte(), in.byte(), in.byte()};
}

void read_runs(ByteReader& in, InputFrame& frame, std::size_t limit) {
  const int colors = static_cast<int>(frame.palette.size());
  for (; limit > 0 && !in.empty(); --limit) {
    const std::size_t run = 1 + static_cast<std::size_t>(in.small_below(64));
    const auto color = static_cast<std::uint8_t>(in.byte() % colors);
    const auto at = static_cast<std::size_t>(in.below(static_cast<int>(frame.pixels.size())));
    // A run goes on into the next row and is cut at the last pixel: with 100 pixels, a run of 64
    // from 90 paints 10.
    for (std::size_t k = 0; k < run && at + k < frame.pixels.size(); ++k) frame.pixels[at + k] = color;
  }
}

}  // namespace

InputFrame read_frame(ByteReader& in, int max_side) {
  InputFrame frame;
  frame.width = 1 + in.small_below(max_side);
  frame.height = 1 + in.small_below(max_side);
  read_palette(in, frame);
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  read_runs(in, frame, 64);
  return frame;
}

InputFrame read_change(ByteReader& in, const InputFrame& before) {
  InputFrame frame = before;
  if (in.small_below(8) == 0) read_palette(in, frame);
  const int colors = static_cast<int>(frame.palette.size());
  // A new palette may be smaller, so old indices are folded into it: 200 with 16 colours becomes
  // 8.
  for (auto& p : frame.pixels) p = static_cast<std::uint8_t>(p % colors);
  read_runs(in, frame, in.small_below(8));
  return frame;
}

}  // namespace velmora::fuzz
