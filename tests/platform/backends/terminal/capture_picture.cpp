// Turns a tmux capture (capture-pane -p -e) into a PNG, each cell 8 x 16
// pixels in its two half-block colours, the 16 colours as xterm shows them.
// For looking at what the tests see, and for the README's picture:
//   capture_picture CAPTURE COLUMNS ROWS OUT.png
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal_screen.h"

namespace {

using velmora::terminal_test::Color;

struct Rgb {
  unsigned char r, g, b;
};

// Indexes below 16 come from the table, 16 to 231 from a 6 x 6 x 6 cube and the rest from a grey
// ramp. Index 208 gives i = 192, so levels 5, 2 and 0, which is 255, 135, 0. The ramp runs from 8
// at 232 to 238 at 255.
Rgb rgb_of(const Color& c) {
  static constexpr Rgb sixteen[16] = {
      {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},   {0, 0, 238},     {205, 0, 205},
      {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0}, {0, 255, 0},     {255, 255, 0},
      {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  static constexpr unsigned char levels[6] = {0, 95, 135, 175, 215, 255};
  switch (c.kind) {
    case Color::Kind::unset: return {0, 0, 0};
    case Color::Kind::rgb: return {c.r, c.g, c.b};
    case Color::Kind::indexed:
      if (c.index < 16) return sixteen[c.index];
      if (c.index < 232) {
        const int i = c.index - 16;
        return {levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
      }
      const auto grey = static_cast<unsigned char>(8 + 10 * (c.index - 232));
      return {grey, grey, grey};
  }
  // Reached only if the kind is none of the enumerators above.
  return {0, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage, and 1 means the picture could not be written.
  if (argc != 5) {
    std::fprintf(stderr, "usage: capture_picture CAPTURE COLUMNS ROWS OUT.png\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const int columns = std::stoi(argv[2]);
  const int rows = std::stoi(argv[3]);
  const auto screen = velmora::terminal_test::parse_capture(text.str(), columns, rows);
  const int width = columns * 8, height = rows * 16;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto& cell = screen.at(x / 8, y / 16);
      // Pixel rows 0 to 7 of a cell take its upper colour, and rows 8 to 15 its lower one.
      const Rgb c = rgb_of(y % 16 < 8 ? cell.top() : cell.bottom());
      unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x) * 3)];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  std::FILE* file = std::fopen(argv[4], "wb");
  if (!file) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng's default error handling jumps back to this point, so it has to be set before the
  // writing calls below.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(file);
    return 1;
  }
  png_init_io(png, file);
  // Eight bits a channel in RGB matches the three bytes a pixel filled in above.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &pixels[static_cast<std::size_t>(y * width * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a failure here also counts as a failed
  // write.
  return std::fclose(file) == 0 ? 0 : 1;
}
