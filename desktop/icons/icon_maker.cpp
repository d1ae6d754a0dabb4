// Makes a program's icon from a frame it recorded: the square around what
// it drew, shrunk keeping thin lines and dots, in the frame's own colours.
//   icon_maker FRAME.png SIZE ICON.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon_square.h"
#include "velmora/core/coverage_sampler.h"

namespace {

// One byte a pixel, row after row from the top without padding: pixel (x, y) is at y * width + x.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // colour numbers
  std::vector<png_color> palette;
};

// Ends the process at once, so no caller needs an error path; exit closes a file still open.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "icon_maker: %s\n", message.c_str());
  std::exit(1);
}

Page read_page(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) fail(std::string("cannot open ") + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this must come before the first call that
  // reads. A file cut short in its rows ends here too.
  if (setjmp(png_jmpbuf(png))) fail(std::string(path) + " is not a PNG file");
  png_init_io(png, file);
  png_read_info(png, info);
  // Colour numbers are needed as they are: icon_square takes 0 as the background, which an RGB
  // image could not tell it.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) fail(std::string(path) + " is not a page of colour numbers");
  // Spreads pixels of 1, 2 or 4 bits to a byte each, so that a row fills width bytes;
  // png_read_update_info below puts it into effect before the rows are read.
  png_set_packing(png);
  png_read_update_info(png, info);
  Page page;
  page.width = static_cast<int>(png_get_image_width(png, info));
  page.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  page.palette.assign(colours, colours + count);
  // A PNG palette may hold fewer than 256 colours. The black padding lets any byte index it: after
  // 16 colours, 16 to 255 are black.
  page.palette.resize(256, png_color{0, 0, 0});
  page.pixels.resize(static_cast<std::size_t>(page.width) * page.height);
  std::vector<png_bytep> rows(static_cast<std::size_t>(page.height));
  // The rows point into pixels, so libpng decodes straight into the page; pixels must not be
  // resized after this.
  for (int y = 0; y < page.height; ++y) rows[y] = page.pixels.data() + static_cast<std::size_t>(y) * page.width;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return page;
}

void write_icon(const char* path, int size, const std::vector<std::uint8_t>& rgb) {
  FILE* file = std::fopen(path, "wb");
  if (!file) fail(std::string("cannot write ") + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) fail(std::string("cannot write ") + path);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y)
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * size * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at the close, so a full disk may show only here.
  if (std::fclose(file) != 0) fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: icon_maker FRAME.png SIZE ICON.png");
  const int size = std::atoi(argv[2]);
  // atoi gives 0 for text that starts with no number, so that is refused here as well.
  if (size < 1 || size > 1024) fail(std::string("size '") + argv[2] + "' is not from 1 to 1024");
  const Page page = read_page(argv[1]);
  // The smallest square shows a 64 x 64 part of the page, so that a tiny
  // drawing is not blown up into blocks.
  const auto square = velmora::desktop::icon_square(page.pixels, page.width, page.height, 64);
  // The sampler is passed no offset or row stride, so the square is first copied out into rows of
  // exactly side bytes.
  std::vector<std::uint8_t> part(static_cast<std::size_t>(square.side) * square.side);
  for (int y = 0; y < square.side; ++y)
    for (int x = 0; x < square.side; ++x)
      part[static_cast<std::size_t>(y) * square.side + x] =
          page.pixels[static_cast<std::size_t>(square.y + y) * page.width + square.x + x];
  velmora::core::CoverageSampler sampler;
  sampler.resize(square.side, square.side, size, size);
  std::vector<std::uint8_t> shrunk(static_cast<std::size_t>(size) * size);
  sampler.sample(part.data(), shrunk.data());
  std::vector<std::uint8_t> rgb;
  rgb.reserve(shrunk.size() * 3);
  // The shrunk pixels are still colour numbers; only here do they become three bytes each, in the
  // order the RGB rows are written.
  for (const std::uint8_t colour : shrunk) {
    rgb.push_back(page.palette[colour].red);
    rgb.push_back(page.palette[colour].green);
    rgb.push_back(page.palette[colour].blue);
  }
  write_icon(argv[3], size, rgb);
  return 0;
}
