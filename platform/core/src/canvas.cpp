/*
 * Keeps every page of a graphics mode in one block of one-byte colour numbers, along with the
 * settings that drawing reads at each call. Choosing a page moves only a pointer or an index and
 * copies no pixels. A setter that can refuse checks its arguments before it stores anything, so a
 * refused call leaves the state as it was.
 */
#include "velmora/core/canvas.h"

#include <algorithm>
#include <cstring>

#include "fill_edge.h"
#include "styles.h"

namespace velmora::core {

Canvas::Canvas(const Mode& mode)
    : mode_(mode),
      page_size_(static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height)),
      color_mask_(static_cast<unsigned>(mode.colors - 1)),
      fill_scratch_(std::make_unique<FillScratch>()) {
  pixels_.assign(page_size_ * static_cast<std::size_t>(mode.pages), 0);
  // Points into pixels_, so it must follow the assign, and resizing pixels_ later would leave it
  // dangling.
  active_ = pixels_.data();
  reset_settings();
}

// Defined here, where FillScratch is a complete type, as its unique_ptr needs to delete it.
Canvas::~Canvas() = default;

bool Canvas::set_active_page(int page) {
  if (page < 0 || page >= mode_.pages) return false;
  active_page_ = page;
  active_ = pixels_.data() + page_size_ * static_cast<std::size_t>(page);
  return true;
}

bool Canvas::set_visual_page(int page) {
  if (page < 0 || page >= mode_.pages) return false;
  visual_ = page;
  return true;
}

std::span<const std::uint8_t> Canvas::page(int page) const {
  if (page < 0 || page >= mode_.pages) return {};
  return std::span<const std::uint8_t>(pixels_).subspan(page_size_ * static_cast<std::size_t>(page),
                                                        page_size_);
}

void Canvas::reset_settings() {
  settings_ = DrawSettings{};
  settings_.color = max_color();
  settings_.fill_color = max_color();
  settings_.line_pattern = line_pattern_of(LineStyle::solid);
  // A user pattern chosen before one is given fills solidly.
  settings_.user_fill.fill(0xFF);
}

bool Canvas::set_line_style(int style, unsigned pattern, int thickness) {
  if (style < 0 || style >= line_style_count) return false;
  if (thickness != 1 && thickness != 3) return false;
  const auto chosen = static_cast<LineStyle>(style);
  settings_.line_style = chosen;
  // Only the user style takes the caller's pattern, cut to 16 bits: 0x1FFFF becomes 0xFFFF.
  settings_.line_pattern = chosen == LineStyle::user ? static_cast<std::uint16_t>(pattern & 0xFFFFu)
                                                     : line_pattern_of(chosen);
  settings_.thickness = thickness;
  return true;
}

bool Canvas::set_fill_style(int style, int color) {
  if (style < 0 || style >= fill_style_count) return false;
  settings_.fill_style = static_cast<FillStyle>(style);
  // Stored as given; fill_poly masks it when it draws.
  settings_.fill_color = color;
  return true;
}

void Canvas::set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int color) {
  settings_.user_fill = rows;
  settings_.fill_style = FillStyle::user;
  settings_.fill_color = color;
}

void Canvas::clear() { std::memset(active_pixels(), 0, page_size_); }

void Canvas::clear_all_pages() { std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0}); }

}  // namespace velmora::core
