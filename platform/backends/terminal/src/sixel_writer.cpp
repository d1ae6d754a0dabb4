#include "sixel_writer.h"

#include <algorithm>

namespace velmora::backends::terminal {
namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

// A run of one sixel, as "!n" and the sixel once when that is shorter.
void append_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

}  // namespace

void SixelWriter::write(const std::uint8_t* picture, int width, int height,
                        std::span<const core::Rgb> palette, std::string& out) {
  // P2 = 1: pixels no colour was given stay as they were; every pixel gets one.
  out += "\x1bP0;1;0q\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    out += '#';
    append_number(out, static_cast<int>(i));
    out += ";2;";
    append_number(out, percent(palette[i].r));
    out += ';';
    append_number(out, percent(palette[i].g));
    out += ';';
    append_number(out, percent(palette[i].b));
  }
  bits_.resize(std::max<std::size_t>(palette.size(), 256));
  for (int top = 0; top < height; top += 6) {
    const std::uint8_t* band = picture + static_cast<std::ptrdiff_t>(top) * width;
    write_band(band, width, std::min(6, height - top), out);
    out += '-';
  }
  out += "\x1b\\";
}

void SixelWriter::write_band(const std::uint8_t* band, int width, int rows, std::string& out) {
  used_.clear();
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* line = band + static_cast<std::ptrdiff_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      std::vector<std::uint8_t>& bits = bits_[line[x]];
      if (bits.empty()) {
        bits.assign(static_cast<std::size_t>(width), 0);
        used_.push_back(line[x]);
      }
      bits[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1u << row);
    }
  }
  bool first = true;
  for (const std::uint8_t color : used_) {
    std::vector<std::uint8_t>& bits = bits_[color];
    if (!first) out += '$';  // back to the band's start for the next colour
    first = false;
    out += '#';
    append_number(out, color);
    // Nothing after this colour's last pixel in the band.
    int end = width;
    while (end > 0 && bits[static_cast<std::size_t>(end - 1)] == 0) --end;
    int x = 0;
    while (x < end) {
      const std::uint8_t mask = bits[static_cast<std::size_t>(x)];
      int run = 1;
      while (x + run < end && bits[static_cast<std::size_t>(x + run)] == mask) ++run;
      append_run(out, static_cast<char>('?' + mask), run);
      x += run;
    }
    bits.clear();
  }
}

}  // namespace velmora::backends::terminal
