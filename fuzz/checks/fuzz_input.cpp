/*
 * Turns a stream of fuzz bytes into modes, coordinates, colours and polygons, spending a byte on a
 * choice first and later ones on the values it calls for. read_polygon picks a kind and a count,
 * then passes the same reader to one generator, which reads its own parameters from where the
 * stream stands. The order of reads is thus the input format: adding or swapping one changes what
 * an existing input decodes to.
 */
#include "velmora/fuzz/fuzz_input.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora::fuzz {
namespace {

std::vector<core::Mode> collect_modes() {
  std::vector<core::Mode> modes;
  for (int driver = 1; driver <= 10; ++driver) {
    for (const core::Mode& mode : core::modes_of(driver)) modes.push_back(mode);
  }
  return modes;
}

// Keeps the low 16 bits, so 40000 comes out as -25536; generated points may run past the 16-bit
// range and still give a valid point.
std::int16_t wrap16(long long v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

core::Point16 read_point(ByteReader& in, int width, int height) {
  // Braces evaluate in order, so x is read before y.
  return {wrap16(read_coordinate(in, width, CoordinateRange::int16)),
          wrap16(read_coordinate(in, height, CoordinateRange::int16))};
}

// A small generator of its own so that generated shapes depend only on the input.
class Scatter {
 public:
  // The shifts and xors would keep a zero state at zero for ever; setting the low bit prevents
  // that, and makes seeds 4 and 5 give the same sequence.
  explicit Scatter(std::uint32_t seed) : state_(seed | 1u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  std::uint32_t state_;
};

std::vector<core::Point16> listed(ByteReader& in, int width, int height, std::size_t count) {
  std::vector<core::Point16> points;
  for (std::size_t i = 0; i < count; ++i) points.push_back(read_point(in, width, height));
  return points;
}

std::vector<core::Point16> repeated(ByteReader& in, int width, int height, std::size_t count) {
  return std::vector<core::Point16>(count, read_point(in, width, height));
}

std::vector<core::Point16> collinear(ByteReader& in, int width, int height, std::size_t count) {
  const core::Point16 start = read_point(in, width, height);
  const int dx = static_cast<std::int8_t>(in.byte());
  const int dy = static_cast<std::int8_t>(in.byte());
  std::vector<core::Point16> points;
  // With dx 2 and dy 0 the offsets run 0, 2, 4, -6, 8.
  for (std::size_t i = 0; i < count; ++i) {
    // Back and forth along the line, so the points overlap as well.
    const long long t = (i % 7 == 3) ? -static_cast<long long>(i) : static_cast<long long>(i);
    points.push_back({wrap16(start.x + t * dx), wrap16(start.y + t * dy)});
  }
  return points;
}

std::vector<core::Point16> star(ByteReader& in, int width, int height, std::size_t count) {
  const core::Point16 centre = read_point(in, width, height);
  const double radius = in.u16();
  const std::size_t step = 1 + in.byte();
  std::vector<core::Point16> points;
  for (std::size_t i = 0; i < count; ++i) {
    // Corners are visited step apart: 5 points with step 2 go 0, 2, 4, 1, 3, a five-pointed star.
    // A step sharing a factor with the count repeats corners. A count of 0 skips the loop, so the
    // remainder never divides by it.
    const double angle = 2 * 3.141592653589793 * static_cast<double>((i * step) % count) /
                         static_cast<double>(count);
    points.push_back({wrap16(centre.x + std::lround(radius * std::cos(angle))),
                      wrap16(centre.y + std::lround(radius * std::sin(angle)))});
  }
  return points;
}

enum class Spread { near_screen, whole_range };

std::vector<core::Point16> scattered(ByteReader& in, int width, int height, std::size_t count,
                                     Spread spread) {
  Scatter scatter(in.u32());
  std::vector<core::Point16> points;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t r = scatter.next();
    if (spread == Spread::whole_range) {
      points.push_back({wrap16(r), wrap16(r >> 16)});
    } else {
      points.push_back({wrap16(static_cast<int>(r % static_cast<unsigned>(width + 64)) - 32),
                        wrap16(static_cast<int>((r >> 16) % static_cast<unsigned>(height + 64)) - 32)});
    }
  }
  return points;
}

}  // namespace

std::span<const core::Mode> every_mode() {
  // Built once and kept, so references from read_mode stay valid and their addresses can serve as
  // map keys.
  static const std::vector<core::Mode> modes = collect_modes();
  return modes;
}

const core::Mode& read_mode(ByteReader& in) {
  const auto modes = every_mode();
  return modes[in.small_below(static_cast<int>(modes.size()))];
}

int read_coordinate(ByteReader& in, int extent, CoordinateRange range) {
  switch (in.small_below(8)) {
    case 5:
    case 6:
      return in.i16();
    case 7:
      if (range == CoordinateRange::int32) return in.i32();
      return in.byte() & 1 ? std::numeric_limits<std::int16_t>::min()
                           : std::numeric_limits<std::int16_t>::max();
    default:
      // An extent of 200 gives -32 to 231; the cast to int comes before the subtraction so that
      // the result can go negative.
      return static_cast<int>(in.u16() % static_cast<unsigned>(extent + 64)) - 32;
  }
}

int read_color(ByteReader& in) {
  switch (in.small_below(4)) {
    case 0: return in.i32();
    case 1: return -static_cast<int>(in.byte());
    default: return in.byte();
  }
}

std::vector<core::Point16> read_polygon(ByteReader& in, int width, int height,
                                        std::size_t max_points) {
  const int kind = in.small_below(6);
  // Listed points come from the input; generated ones may be many more.
  const std::size_t count = kind == 0 ? in.byte() % (max_points + 1) : in.u16() % (max_points + 1);
  switch (kind) {
    case 0: return listed(in, width, height, count);
    case 1: return repeated(in, width, height, count);
    case 2: return collinear(in, width, height, count);
    case 3: return star(in, width, height, count);
    case 4: return scattered(in, width, height, count, Spread::near_screen);
    default: return scattered(in, width, height, count, Spread::whole_range);
  }
}

}  // namespace velmora::fuzz
