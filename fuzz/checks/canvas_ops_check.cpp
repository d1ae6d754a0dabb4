#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "velmora/core/canvas.h"
#include "velmora/fuzz/checks.h"
#include "velmora/fuzz/fuzz_input.h"

namespace velmora::fuzz {
namespace {

constexpr int max_operations = 128;
// Pixels outside the operations' areas are compared with what they must
// hold after this many operations, and at the end: comparing every page
// after every operation cost nearly all of the time.
constexpr int full_check_every = 32;
// Polygons of many points are poly_fill's to fuzz; here they would take
// nearly all of the time.
constexpr std::size_t max_points = 48;

// An inclusive rectangle in wide coordinates; empty when x0 > x1 or y0 > y1.
struct Box {
  long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;

  static Box around(std::span<const core::Point16> points, int margin) {
    Box box;
    for (std::size_t i = 0; i < points.size(); ++i) box.extend(points[i].x, points[i].y, i == 0);
    return box.grown(margin);
  }
  void extend(long long x, long long y, bool first) {
    if (first) { x0 = x1 = x; y0 = y1 = y; return; }
    x0 = std::min(x0, x); x1 = std::max(x1, x);
    y0 = std::min(y0, y); y1 = std::max(y1, y);
  }
  Box grown(int margin) const {
    if (x0 > x1) return *this;
    return {x0 - margin, y0 - margin, x1 + margin, y1 + margin};
  }
  Box clipped(int width, int height) const {
    return {std::max(x0, 0LL), std::max(y0, 0LL), std::min(x1, width - 1LL), std::min(y1, height - 1LL)};
  }
};

// Where an operation may change pixels, and to which colour numbers.
struct Allowed {
  Box box;
  std::vector<int> colors;
};

int margin_of(const core::Canvas& canvas) { return canvas.settings().thickness == 3 ? 1 : 0; }

// The 8x8 cells of a text of this width as the justification places them
// (left from x, centred on x, or ending on x; likewise down from y), with a
// pixel to spare around them. A justification out of range may take any
// of the three places.
Box text_box(long long x, long long y, long long width, const core::DrawSettings& settings) {
  if (width == 0) return {};
  const long long lefts[] = {x, x - width / 2, x - width + 1};
  const long long tops[] = {y - 7, y - 4, y};  // bottom, centre, top
  const auto pick = [](const long long (&places)[3], int value, bool first) {
    return value >= 0 && value <= 2 ? places[value] : first ? std::min({places[0], places[1], places[2]})
                                                            : std::max({places[0], places[1], places[2]});
  };
  const long long left = pick(lefts, settings.text_horizontal, true);
  const long long right = pick(lefts, settings.text_horizontal, false) + width - 1;
  const long long top = pick(tops, settings.text_vertical, true);
  const long long bottom = pick(tops, settings.text_vertical, false) + 7;
  return Box{left, top, right, bottom}.grown(1);
}

// Kept from input to input: a fresh buffer for every run cost a third of
// the time in page faults.
std::vector<std::uint8_t>& kept_pages() {
  static std::vector<std::uint8_t> pages;
  return pages;
}

std::map<const core::Mode*, std::unique_ptr<core::Canvas>>& made_canvases() {
  static std::map<const core::Mode*, std::unique_ptr<core::Canvas>> canvases;
  return canvases;
}

class OpsRun {
 public:
  explicit OpsRun(std::span<const std::uint8_t> data) : in_(data) {}

  Finding run() {
    switch_mode(read_mode(in_));
    if (failure_) return failure_;
    for (operation_ = 0; operation_ < max_operations && !in_.empty() && !failure_; ++operation_) {
      step();
      if ((operation_ + 1) % full_check_every == 0) expect_as_kept();
    }
    expect_as_kept();
    return failure_;
  }

 private:
  core::Canvas& canvas() { return *canvas_; }
  int color_of(int c) const { return color_number(c, canvas_->mode().colors); }

  void step() {
    switch (in_.small_below(14)) {
      case 0: return put_pixel();
      case 1: return draw_line();
      case 2: return draw_poly();
      case 3: return fill_poly();
      case 4: return out_text();
      case 5: return set_line_style();
      case 6: return set_fill_style();
      case 7:
        canvas().settings().color = read_color(in_);
        return expect_unchanged("setcolor");
      case 8: return switch_page();
      case 9: return clear();
      case 10:
        // A new mode is a new canvas, the dearest step: one in four asks.
        if (in_.small_below(4) == 0) return switch_mode(read_mode(in_));
        return get_pixel();
      case 11: return reset_settings();
      case 12: return poke_settings();
      default: return get_pixel();
    }
  }

  int coordinate(int extent) { return read_coordinate(in_, extent, CoordinateRange::int32); }

  void put_pixel() {
    const int x = coordinate(canvas().width()), y = coordinate(canvas().height());
    const int color = read_color(in_);
    canvas().put_pixel(x, y, color);
    expect_within("putpixel", {Box{x, y, x, y}, {color_of(color)}});
    const bool on_screen = x >= 0 && y >= 0 && x < canvas().width() && y < canvas().height();
    if (!failure_ && on_screen && canvas().get_pixel(x, y) != color_of(color)) {
      fail("putpixel", "pixel not set to the colour number");
    }
  }

  void draw_line() {
    const int x1 = coordinate(canvas().width()), y1 = coordinate(canvas().height());
    const int x2 = coordinate(canvas().width()), y2 = coordinate(canvas().height());
    canvas().line(x1, y1, x2, y2);
    Box box;
    box.extend(x1, y1, true);
    box.extend(x2, y2, false);
    expect_within("line", {box.grown(margin_of(canvas())), {color_of(canvas().settings().color)}});
  }

  void draw_poly() {
    const auto points = read_polygon(in_, canvas().width(), canvas().height(), max_points);
    canvas().draw_poly(points);
    expect_within("drawpoly", {Box::around(points, margin_of(canvas())),
                               {color_of(canvas().settings().color)}});
  }

  void fill_poly() {
    const auto points = read_polygon(in_, canvas().width(), canvas().height(), max_points);
    canvas().fill_poly(points);
    const auto& settings = canvas().settings();
    // Pattern fills write the background colour where the pattern is clear.
    expect_within("fillpoly", {Box::around(points, margin_of(canvas())),
                               {0, color_of(settings.fill_color), color_of(settings.color)}});
  }

  void out_text() {
    const int x = coordinate(canvas().width()), y = coordinate(canvas().height());
    // Mostly a justification settextjustify allows; otherwise whatever is in force.
    if (const int justify = in_.byte(); justify < 9 * 16) {
      canvas().settings().text_horizontal = justify % 3;
      canvas().settings().text_vertical = justify / 3 % 3;
    }
    const std::string text(in_.text(in_.small_below(100)));
    canvas().out_text(x, y, text);
    expect_within("outtextxy", {text_box(x, y, core::Canvas::text_width(text), canvas().settings()),
                                {color_of(canvas().settings().color)}});
  }

  // The settings are open to their users: any value may land in them
  // without the checks of the setters.
  void poke_settings() {
    core::DrawSettings& s = canvas().settings();
    const int value = read_color(in_);
    switch (in_.small_below(7)) {
      case 0: s.line_style = static_cast<core::LineStyle>(value); break;
      case 1: s.line_pattern = static_cast<std::uint16_t>(value); break;
      case 2: s.thickness = value; break;
      case 3: s.fill_style = static_cast<core::FillStyle>(value); break;
      case 4: s.fill_color = value; break;
      case 5: s.text_horizontal = value; break;
      default: s.text_vertical = value; break;
    }
    expect_unchanged("settings");
  }

  void set_line_style() {
    const int style = static_cast<std::int8_t>(in_.byte()) % 8;
    const unsigned pattern = in_.u32();
    const int thickness = static_cast<std::int8_t>(in_.byte()) % 5;
    const core::DrawSettings old = canvas().settings();
    const bool valid = style >= 0 && style <= 4 && (thickness == 1 || thickness == 3);
    if (canvas().set_line_style(style, pattern, thickness) != valid) {
      return fail("setlinestyle", "accepted a bad style or refused a good one");
    }
    const auto& now = canvas().settings();
    if (!valid && (now.line_style != old.line_style || now.line_pattern != old.line_pattern ||
                   now.thickness != old.thickness)) {
      return fail("setlinestyle", "a refused style changed the settings");
    }
    expect_unchanged("setlinestyle");
  }

  void set_fill_style() {
    const int color = read_color(in_);
    if (in_.byte() & 1) {
      std::array<std::uint8_t, 8> rows{};
      for (auto& row : rows) row = in_.byte();
      canvas().set_fill_pattern(rows, color);
    } else {
      const int style = static_cast<std::int8_t>(in_.byte()) % 16;
      const bool valid = style >= 0 && style <= 12;
      if (canvas().set_fill_style(style, color) != valid) {
        return fail("setfillstyle", "accepted a bad style or refused a good one");
      }
    }
    expect_unchanged("setfillstyle");
  }

  void switch_page() {
    const int page = static_cast<std::int8_t>(in_.byte()) % 6;
    const bool visual = in_.byte() & 1;
    const int before = visual ? canvas().visual_page() : canvas().active_page();
    const bool ok = visual ? canvas().set_visual_page(page) : canvas().set_active_page(page);
    const int after = visual ? canvas().visual_page() : canvas().active_page();
    const bool valid = page >= 0 && page < canvas().mode().pages;
    if (ok != valid || after != (valid ? page : before)) {
      return fail("setactivepage/setvisualpage", "page number not taken as the mode allows");
    }
    expect_unchanged("setactivepage/setvisualpage");
  }

  void clear() {
    if (in_.byte() & 1) {
      canvas().clear_all_pages();
      std::fill(kept_.begin(), kept_.end(), 0);
      for (int p = 0; p < canvas().mode().pages; ++p) expect_blank(p, "clear_all_pages");
      return;
    }
    canvas().clear();
    expect_within("cleardevice", {Box{0, 0, canvas().max_x(), canvas().max_y()}, {0}});
    expect_blank(canvas().active_page(), "cleardevice");
  }

  // A new canvas is what setgraphmode and initgraph start from. Each mode's
  // is made once a process and then cleared and reset to its defaults,
  // which must leave it as new: making one took most of the time.
  void switch_mode(const core::Mode& mode) {
    expect_as_kept();  // the old mode's last operations
    auto& made = made_canvases()[&mode];
    if (made) {
      made->clear_all_pages();
      made->reset_settings();
      made->set_active_page(0);
      made->set_visual_page(0);
    } else {
      made = std::make_unique<core::Canvas>(mode);
    }
    canvas_ = made.get();
    kept_.assign(static_cast<std::size_t>(mode.width) * mode.height * mode.pages, 0);
    checked_from_ = operation_;
    for (int p = 0; p < mode.pages; ++p) expect_blank(p, "new mode");
    if (canvas().active_page() != 0 || canvas().visual_page() != 0) fail("new mode", "not on page 0");
    expect_defaults("new mode");
  }

  void reset_settings() {
    canvas().reset_settings();
    expect_defaults("graphdefaults");
    expect_unchanged("graphdefaults");
  }

  void get_pixel() {
    const int x = coordinate(canvas().width()), y = coordinate(canvas().height());
    const int value = canvas().get_pixel(x, y);
    const bool on_screen = x >= 0 && y >= 0 && x < canvas().width() && y < canvas().height();
    const int expected = on_screen ? canvas().page(canvas().active_page())[static_cast<std::size_t>(y) * canvas().width() + x] : 0;
    if (value != expected) fail("getpixel", "value is not the active page's pixel (0 off the screen)");
    expect_unchanged("getpixel");
  }

  void expect_defaults(const char* what) {
    const auto& s = canvas().settings();
    if (s.color != canvas().max_color() || s.fill_color != canvas().max_color() ||
        s.line_style != core::LineStyle::solid || s.line_pattern != 0xFFFF || s.thickness != 1 ||
        s.fill_style != core::FillStyle::solid || s.text_horizontal != 0 ||
        s.text_vertical != 2) {
      fail(what, "settings are not the defaults");
    }
  }

  // Where kept_ holds the blank page already.
  void expect_blank(int p, const char* what) {
    const auto page = canvas().page(p);
    if (std::memcmp(page.data(), kept_page(p), page.size()) != 0) fail(what, "a page is not blank");
  }

  std::uint8_t* kept_page(int p) {
    return kept_.data() + static_cast<std::size_t>(canvas().width()) * canvas().height() * p;
  }

  void expect_unchanged(const char*) {}

  // On the active page inside the box, changes only to the allowed colours;
  // what the box holds then is what it must keep. Changes anywhere else are
  // found by expect_as_kept.
  void expect_within(const char* what, const Allowed& allowed) {
    if (failure_) return;
    const int width = canvas().width();
    const Box box = allowed.box.clipped(width, canvas().height());
    if (box.x0 > box.x1 || box.y0 > box.y1) return;
    const int p = canvas().active_page();
    const std::uint8_t* now = canvas().page(p).data();
    std::uint8_t* kept = kept_page(p);
    const auto length = static_cast<std::size_t>(box.x1 - box.x0 + 1);
    std::array<bool, 256> may_write{};
    for (const int c : allowed.colors)
      if (c >= 0 && c < 256) may_write[static_cast<std::size_t>(c)] = true;
    for (long long y = box.y0; y <= box.y1; ++y) {
      const std::size_t first = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(box.x0);
      if (std::memcmp(now + first, kept + first, length) == 0) continue;
      bool bad = false;
      for (std::size_t i = first; i < first + length; ++i) bad |= (now[i] != kept[i]) & !may_write[now[i]];
      if (bad) {
        std::size_t i = first;
        while (now[i] == kept[i] || may_write[now[i]]) ++i;
        std::ostringstream out;
        out << "pixel (" << i % width << ", " << y << ") of page " << p << " changed from " << int{kept[i]}
            << " to " << int{now[i]} << ", a colour it may not write";
        return fail(what, out.str());
      }
      std::memcpy(kept + first, now + first, length);
    }
  }

  // Every page as the operations since the last look may have left it.
  void expect_as_kept() {
    if (failure_ || !canvas_) return;
    const int width = canvas().width();
    const std::size_t page_size = static_cast<std::size_t>(width) * canvas().height();
    for (int p = 0; p < canvas().mode().pages; ++p) {
      const std::uint8_t* now = canvas().page(p).data();
      const std::uint8_t* kept = kept_page(p);
      if (std::memcmp(now, kept, page_size) == 0) continue;
      std::size_t i = 0;
      while (now[i] == kept[i]) ++i;
      std::ostringstream out;
      out << "pixel (" << i % width << ", " << i / width << ") of page " << p << " changed from " << int{kept[i]}
          << " to " << int{now[i]} << " outside the areas of operations " << checked_from_ << " to "
          << operation_ << " (the active page is now " << canvas().active_page() << ")";
      return fail("those before", out.str());
    }
    checked_from_ = operation_ + 1;
  }

  void fail(const char* what, const std::string& detail) {
    if (failure_) return;
    failure_ = "operation " + std::to_string(operation_) + " (" + what + ") in " +
               canvas().mode().name + ": " + detail;
  }

  ByteReader in_;
  core::Canvas* canvas_ = nullptr;
  std::vector<std::uint8_t>& kept_ = kept_pages();  // every page as it must be
  int operation_ = 0;
  int checked_from_ = 0;  // the first operation expect_as_kept has not seen
  Finding failure_;
};

}  // namespace

Finding check_canvas_ops(std::span<const std::uint8_t> data) { return OpsRun(data).run(); }

}  // namespace velmora::fuzz
