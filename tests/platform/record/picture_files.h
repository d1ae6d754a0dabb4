// Test pictures written as text, and readers that give back exactly what a
// PNG or GIF file holds (bit depth, colour table, colour numbers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velmora/core/frame.h"

namespace velmora::record::testing {

// A frame drawn as rows of characters: '0'..'9', 'a'..'f' are colours 0..15.
struct Picture {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  std::vector<core::Rgb> palette;

  Picture(const std::vector<std::string>& rows, std::vector<core::Rgb> colors);
  core::Frame frame() const { return {pixels, width, height, palette, 1.0}; }
};

// n distinct colours, none black but the first.
std::vector<core::Rgb> test_palette(int n);

struct PngFile {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  bool indexed = false;
  std::vector<core::Rgb> palette;
  std::vector<std::uint8_t> pixels;  // one colour number a pixel
};
// Throws std::runtime_error when the file is not a readable PNG.
PngFile read_png_file(const std::string& path);

struct GifImage {
  int left, top, width, height;
  int delay_cs;
  std::vector<core::Rgb> local_palette;  // empty: the global one
};
struct GifFile {
  int width = 0;
  int height = 0;
  std::vector<core::Rgb> global_palette;
  bool loops_forever = false;
  std::vector<GifImage> images;
  // The screen after each image, in colour numbers, and its colours.
  std::vector<std::vector<std::uint8_t>> screens;
  std::vector<std::vector<core::Rgb>> screen_palettes;
};
// Throws std::runtime_error when the file is not a readable GIF.
GifFile read_gif(const std::string& path);

std::string file_text(const std::string& path);
void write_text(const std::string& path, const std::string& text);
bool exists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& folder);

}  // namespace velmora::record::testing
