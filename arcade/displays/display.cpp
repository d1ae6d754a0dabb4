/*
 * Gives the drawing surface its base behaviour: a private copy of the name, 16-bit sizes, and
 * drawing calls that only print a notice to stderr. Lines_Inside decides whether a box may be
 * written straight into the current page and returns a Page_Lines bound to that page, or an empty
 * one. Page_Lines then runs the midpoint walk and stores its pixels without a bounds check, so its
 * callers must stay inside the box they asked about.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <velmora/page_writer.h>

#include <displays/displays.h>
#include "midpoint_walk.h"

namespace {

// The result is owned by the caller; ~Display releases it with delete[], which must keep matching
// the new[] here.
char* copy_of(const char* text) {
  if (text == nullptr) text = "";
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

void report_base_call(const char* first_line) {
  std::fprintf(stderr, "%s", first_line);
  std::fprintf(stderr, "         routine should only be called in a derived\n");
  std::fprintf(stderr, "         class of the Display class.\n");
}

}  // namespace

Display::Display(const char* display_name, int width, int height)
    : kind(built_as()),  // the virtual base is built before anything else
      name(copy_of(display_name)),
      width_(static_cast<std::int16_t>(width)),
      height_(static_cast<std::int16_t>(height)),
      max_color(0) {}

Display::~Display() { delete[] name; }

int Display::width() { return width_; }
int Display::height() { return height_; }
int Display::colors() { return max_color + 1; }

int Display::width(int w) {
  width_ = static_cast<std::int16_t>(w);
  return w;
}

int Display::height(int h) {
  height_ = static_cast<std::int16_t>(h);
  return h;
}

void Display::Clear() { report_base_call("Display::Clear() has been called.  The Clear()\n"); }

void Display::Plot(int, int, int) {
  report_base_call("Display::Plot() has been called.  The Plot()\n");
}

void Display::Draw_Line(int, int, int, int, int) {
  report_base_call("Display::Draw_Line() has been called.  This\n");
}

int Display::Reserve(int, int) {
  report_base_call("Display::Reserve() has been called.  This\n");
  return 0;
}

void Display::Print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Display:\n");
  std::printf("   name: %s\n", name);
  std::printf("   width = %d, height = %d\n", width_, height_);
}

Page_Lines Display::Lines_Inside(int left, int top, int right, int bottom) {
  // A derived class may override Plot, so its lines must not bypass it; the empty result sends the
  // caller back to Draw_Line.
  if (kind == Kind::other) return {};
  velmora::core::PageWriter page = velmora::page_writer();
  // A raster display is limited by the page alone, not by its own size. With a wrap display 200
  // wide on a page 320 wide, x = 210 has to fold to 10, so a box reaching it is refused.
  if (kind == Kind::wrap) {
    // Folding leaves alone only what lies on the display itself.
    page.width = std::min<int>(page.width, width_);
    page.height = std::min<int>(page.height, height_);
  }
  if (!page.holds(left, top, right, bottom)) return {};
  return Page_Lines(page.pixels, page.stride, page.color_mask);
}

namespace {

template <displays_detail::DecisionStep how>
void store_line(std::uint8_t* pixels, std::ptrdiff_t stride, unsigned color_mask, int x1, int y1,
                int x2, int y2, int color) {
  const auto walk = displays_detail::walk_of(
      static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
      static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
  // The colour turns unsigned and is masked before it is narrowed to a byte, so even a negative
  // number ends up within the page's colour bits.
  displays_detail::store_walk<how>(
      walk, pixels, stride, static_cast<std::uint8_t>(static_cast<unsigned>(color) & color_mask));
}

}  // namespace

// Lines of any slope, one after another: turns the predictor cannot learn.
void Page_Lines::Draw_Line(int x1, int y1, int x2, int y2, int color) const {
  store_line<displays_detail::DecisionStep::select>(pixels, stride, color_mask, x1, y1, x2, y2,
                                                     color);
}

void Page_Lines::Draw_Edge(int x1, int y1, int x2, int y2, int color) const {
  store_line<displays_detail::DecisionStep::branch>(pixels, stride, color_mask, x1, y1, x2, y2,
                                                     color);
}
