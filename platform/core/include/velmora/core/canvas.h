// The pages of one open mode and everything that draws on them.
// All coordinates are clipped to the screen; any int is safe to pass.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "velmora/core/draw_styles.h"
#include "velmora/core/mode.h"

namespace velmora::core {

struct Point16 {
  std::int16_t x, y;
};

struct DrawSettings {
  int color = 0;                    // reset to max colour
  LineStyle line_style = LineStyle::solid;
  std::uint16_t line_pattern = 0xFFFF;  // the pattern in force (the user's for LineStyle::user)
  int thickness = 1;                // 1 or 3
  FillStyle fill_style = FillStyle::solid;
  int fill_color = 0;               // reset to max colour
  std::array<std::uint8_t, 8> user_fill{};  // for FillStyle::user
  int text_horizontal = 0;          // 0 left, 1 centre, 2 right
  int text_vertical = 2;            // 0 bottom, 1 centre, 2 top
};

// Clip once, then write: a primitive whose bounding box the writer holds
// stores its pixels without further checks. Valid until the active page
// changes; a new mode is a new canvas.
struct PageWriter {
  std::uint8_t* pixels = nullptr;  // the active page, row by row
  std::ptrdiff_t stride = 0;       // bytes from one row to the next
  int width = 0, height = 0;       // the clip region: the whole page
  unsigned color_mask = 0;

  bool holds(int left, int top, int right, int bottom) const {
    return left >= 0 && top >= 0 && right < width && bottom < height && left <= right &&
           top <= bottom;
  }
  std::uint8_t* at(int x, int y) const { return pixels + y * stride + x; }
  std::uint8_t masked(int color) const {
    return static_cast<std::uint8_t>(static_cast<unsigned>(color) & color_mask);
  }
};

struct FillScratch;  // the fill's edges, kept between calls

class Canvas {
 public:
  explicit Canvas(const Mode& mode);
  ~Canvas();
  // It points into its own pages.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  const Mode& mode() const { return mode_; }
  int width() const { return mode_.width; }
  int height() const { return mode_.height; }
  int max_x() const { return mode_.width - 1; }
  int max_y() const { return mode_.height - 1; }
  int max_color() const { return mode_.colors - 1; }

  // Pages: false (and no change) for a page the mode does not have.
  bool set_active_page(int page);
  bool set_visual_page(int page);
  int active_page() const { return active_page_; }
  int visual_page() const { return visual_; }
  // width * height colour numbers, row by row.
  std::span<const std::uint8_t> page(int page) const;

  // Settings, reset to the defaults of the mode (colour = max colour).
  DrawSettings& settings() { return settings_; }
  const DrawSettings& settings() const { return settings_; }
  void reset_settings();
  // Selects style 0..4 (the pattern matters for 4 only) and thickness 1 or 3;
  // false and no change for other values.
  bool set_line_style(int style, unsigned pattern, int thickness);
  bool set_fill_style(int style, int color);

  // Everything below draws on the active page; colours are taken modulo the
  // number of colours.
  void clear();
  void clear_all_pages();
  // One bounds check and one store; off-screen points are ignored.
  void put_pixel(int x, int y, int color) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(mode_.width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(mode_.height)) {
      active_[index_of(x, y)] = masked(color);
    }
  }
  // 0 for off-screen points.
  int get_pixel(int x, int y) const {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(mode_.width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(mode_.height)) {
      return active_[index_of(x, y)];
    }
    return 0;
  }
  // The active page for stores that need no checks inside its bounds.
  PageWriter writer() { return {active_, mode_.width, mode_.width, mode_.height, color_mask_}; }
  // The line drawer: in the current colour, line style and thickness.
  void line(int x1, int y1, int x2, int y2);
  // n - 1 segments through the points, not closed.
  void draw_poly(std::span<const Point16> points);
  // Fill (even-odd, pixel centres, plus the closed outline as line() draws
  // it) in the fill style, then the closed outline in the line style.
  void fill_poly(std::span<const Point16> points);
  // Selects fill style 12 with this 8x8 pattern (top row first, leftmost
  // pixel in the top bit).
  void set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int color);
  // The 8x8 font, honouring the text justification.
  void out_text(int x, int y, std::string_view text);
  // 8 pixels a character, capped below INT_MAX for absurd lengths.
  static int text_width(std::string_view text) {
    const auto cells = std::min(text.size(), static_cast<std::size_t>(max_text_cells));
    return 8 * static_cast<int>(cells);
  }
  static int text_height() { return 8; }

 private:
  static constexpr int max_text_cells = 0x7FFFFFFF / 8;

  std::size_t index_of(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(mode_.width) +
           static_cast<std::size_t>(x);
  }
  std::uint8_t masked(int color) const {
    return static_cast<std::uint8_t>(static_cast<unsigned>(color) & color_mask_);
  }
  std::uint8_t* active_pixels() { return active_; }

  Mode mode_;
  std::vector<std::uint8_t> pixels_;  // pages one after another
  std::size_t page_size_ = 0;
  std::uint8_t* active_ = nullptr;  // the active page, in pixels_: one load a pixel
  unsigned color_mask_ = 0;
  int active_page_ = 0;
  int visual_ = 0;
  DrawSettings settings_;
  std::unique_ptr<FillScratch> fill_scratch_;
};

}  // namespace velmora::core
