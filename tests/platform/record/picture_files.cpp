/*
 * Draws small pictures from text and reads PNG and GIF files back through libpng and giflib into
 * plain structs that a test can compare field by field. Both readers take the file's own header
 * and colour tables first, then lay the pixels out as one byte a colour number, so the packing on
 * disk does not matter to the caller. When a library reports an unreadable file they close it and
 * throw std::runtime_error. The remaining helpers read, write and list files so that a test can
 * check what a folder holds.
 */
#include "picture_files.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora::record::testing {

// The first row sets the width, so the other rows must be as long as it. An empty list makes at(0)
// throw std::out_of_range.
Picture::Picture(const std::vector<std::string>& rows, std::vector<core::Rgb> colors)
    : width(static_cast<int>(rows.at(0).size())), height(static_cast<int>(rows.size())),
      palette(std::move(colors)) {
  // '7' gives 7 and 'c' gives 'c' - 'a' + 10 = 12.
  for (const auto& row : rows)
    for (char c : row) pixels.push_back(static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10));
}

// Red is the index itself, which keeps up to 256 colours distinct: entry 7 is {7, 248, 3}, since 7
// * 37 = 259 wraps to 3. n must be at least 1, because entry 0 is overwritten.
std::vector<core::Rgb> test_palette(int n) {
  std::vector<core::Rgb> colors;
  for (int i = 0; i < n; ++i)
    colors.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>((i * 37) % 256)});
  colors[0] = {0, 0, 0};
  return colors;
}

PngFile read_png_file(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so it has to be set before the first
  // read.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    throw std::runtime_error("not a readable PNG: " + path);
  }
  png_init_io(png, file);
  png_read_info(png, info);
  PngFile result;
  result.width = static_cast<int>(png_get_image_width(png, info));
  result.height = static_cast<int>(png_get_image_height(png, info));
  // Asked before png_read_update_info, after which a packed file would report 8 bits.
  result.bit_depth = png_get_bit_depth(png, info);
  result.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  png_colorp colors = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colors, &count) != 0)
    for (int i = 0; i < count; ++i) result.palette.push_back({colors[i].red, colors[i].green, colors[i].blue});
  png_set_packing(png);  // one byte a sample, however the file packs them
  // Must follow png_set_packing, so that the row size counts unpacked samples: a row of five 1-bit
  // pixels takes 5 bytes here.
  png_read_update_info(png, info);
  size_t row_bytes = png_get_rowbytes(png, info);
  std::vector<std::uint8_t> image(row_bytes * static_cast<size_t>(result.height));
  std::vector<png_bytep> rows;
  for (int y = 0; y < result.height; ++y) rows.push_back(image.data() + row_bytes * static_cast<size_t>(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  result.pixels = std::move(image);
  return result;
}

namespace {

// A missing table gives an empty list, which is how GifImage says that it uses the global one.
std::vector<core::Rgb> palette_of(const ColorMapObject* map) {
  std::vector<core::Rgb> colors;
  if (map == nullptr) return colors;
  for (int i = 0; i < map->ColorCount; ++i)
    colors.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  return colors;
}

// giflib keeps the loop extension as two neighbouring blocks: the name, then the bytes 1, low
// count, high count. A count of 0 means forever, so 1, 0, 0 matches and 1, 5, 0 does not.
bool is_endless_loop(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& app = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
        std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
        data.Bytes[1] == 0 && data.Bytes[2] == 0)
      return true;
  }
  return false;
}

}  // namespace

GifFile read_gif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) throw std::runtime_error("cannot open GIF " + path + ": " + GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    // Copied before the close, which frees gif and its error code.
    std::string reason = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    throw std::runtime_error("not a readable GIF " + path + ": " + reason);
  }
  GifFile result;
  result.width = gif->SWidth;
  result.height = gif->SHeight;
  result.global_palette = palette_of(gif->SColorMap);
  // One screen is kept for the whole file; every image is painted over what the earlier ones left.
  std::vector<std::uint8_t> screen(static_cast<size_t>(result.width) * static_cast<size_t>(result.height),
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const GifImageDesc& d = saved.ImageDesc;
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    result.images.push_back({d.Left, d.Top, d.Width, d.Height, control.DelayTime, palette_of(d.ColorMap)});
    result.loops_forever = result.loops_forever || is_endless_loop(saved);
    // On a screen 10 wide, an image at left 2, top 1 puts its pixel x 0, y 1 at (1 + 1) * 10 + 2 =
    // 22.
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        screen[static_cast<size_t>((d.Top + y) * result.width + d.Left + x)] = saved.RasterBits[y * d.Width + x];
    result.screens.push_back(screen);
    result.screen_palettes.push_back(d.ColorMap != nullptr ? palette_of(d.ColorMap) : result.global_palette);
  }
  DGifCloseFile(gif, &error);
  return result;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// symlink_status looks at the name itself, so a link whose target is missing still counts as
// existing.
bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // The order of a directory_iterator is unspecified; sorting lets callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velmora::record::testing
