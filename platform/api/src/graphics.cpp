// The classic graphics operations: checks of the classic API's rules, then
// the canvas of the open mode does the drawing.
#include "velmora/graphics.h"
#include "velmora/page_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "no_display.h"
#include "picture_keys.h"
#include "state.h"
#include "stand_in.h"

namespace velmora::platform {
namespace {

std::string why_not_open(const State& s) {
  switch (s.graphics.status) {
    case Graphics::failed:
      // Reads open_failure rather than result, because graphresult resets result to grOk and the
      // reason has to outlive that.
      return std::string("initgraph: ") + grapherrormsg(s.graphics.open_failure);
    case Graphics::closed: return "closegraph closed it";
    default: return "initgraph was not called";
  }
}

// The one-line report of a graphics call made without graphics; the exit
// handler then finishes the recording and closes the surface. Out of line,
// so the calls that check for it stay small enough to inline.
[[noreturn, gnu::cold, gnu::noinline]] void not_open(const char* operation) {
  const State& s = state();  // the first call of a run starts it here
  // The no-display line has said what went wrong and what to do.
  if (s.graphics.status == Graphics::failed && s.graphics.no_display_told) std::exit(1);
  std::fprintf(stderr,
               "velmora: %s() called while graphics is not initialised (%s); call initgraph first\n",
               operation, why_not_open(s).c_str());
  std::fflush(stderr);
  std::exit(1);
}

// Every drawing call goes through here, putpixel millions of times a second.
inline core::Canvas& canvas_for(const char* operation) {
  // Null before the first mode opens and again after closegraph. restorecrtmode keeps the canvas,
  // so drawing calls still reach the page while the surface is hidden.
  core::Canvas* canvas = detail::open_canvas;
  if (canvas == nullptr) [[unlikely]] not_open(operation);
  return *canvas;
}

// Once a run, before the program's own message about graphics.
void tell_no_display(State& s) {
  // Setting no_display_told also lets not_open exit without a second message about the same
  // failure.
  if (s.run != Run::program || s.graphics.no_display_told) return;
  s.graphics.no_display_told = true;
  const auto display = process_environment("DISPLAY");
  // Both branches dereference display_failure, so open_mode has to store the backend's reason
  // before it calls this.
  const std::string line =
      s.settings.saver ? saver_failure_line(*s.settings.saver, display, *s.graphics.display_failure)
                       : no_display_line(display, process_environment("WAYLAND_DISPLAY"), *s.graphics.display_failure);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// Gathers the mode's size and the run's settings for the backend. The title comes from
// surface_title, so a surface opened during a key recording still carries the recording mark.
backends::SurfaceRequest surface_for(const State& s, const core::Mode& mode) {
  backends::SurfaceRequest request{mode.width, mode.height, mode.pixel_aspect,
                                   surface_title(s), s.program};
  request.scale = s.settings.scale;
  request.fullscreen = s.settings.fullscreen;
  request.correct_aspect = s.settings.correct_aspect;
  request.present_times = s.settings.present_times.value_or("");
  request.saver = s.settings.saver;
  return request;
}

// Shows a surface for the mode and gives it a fresh canvas. The backend
// drops the old page before the old canvas goes.
bool open_mode(State& s, const core::Mode& mode) {
  const backends::SurfaceRequest request = surface_for(s, mode);
  if (s.surface.backend->open(request) == backends::OpenStatus::no_display &&
      !open_stand_in_instead(s, request)) {
    s.graphics.display_failure = s.surface.backend->open_failure();
    tell_no_display(s);
    return false;
  }
  // emplace destroys the old canvas before it builds the new one, so a page writer or canvas
  // reference taken earlier must not be used after this.
  s.graphics.canvas.emplace(mode);
  s.graphics.text_mode = false;
  return true;
}

// The mode initgraph opens, or the error code why there is none.
int choose_mode(const State& s, int driver, int mode, const core::Mode*& chosen) {
  // Adapter 0 fails each request, even one that names a driver, before the driver number is looked
  // at.
  if (s.settings.adapter == 0) return grNotDetected;
  const bool detect = driver == DETECT;
  // With DETECT the driver comes from the settings and the mode argument is ignored, since
  // detected_mode picks the mode from the driver alone.
  if (detect) driver = s.settings.adapter;
  const int image = image_serving(driver);
  if (image < 0) return grInvalidDriver;
  // The order decides the code: a driver that no image serves gives grInvalidDriver above, and a
  // served one whose image was not registered gives grFileNotFound here.
  if (!s.drivers.registered[static_cast<std::size_t>(image)]) return grFileNotFound;
  chosen = detect ? core::detected_mode(driver) : core::find_mode(driver, mode);
  return chosen != nullptr ? grOk : grInvalidMode;
}

void open_graphics(int& driver, int& mode) {
  State& s = state();
  // Cleared first, so that grapherrormsg cannot attach the reason of an earlier attempt to this
  // one's failure.
  s.graphics.display_failure.reset();
  const core::Mode* chosen = nullptr;
  int code = choose_mode(s, driver, mode, chosen);
  if (code == grOk && !open_mode(s, *chosen)) code = grNotDetected;
  // Stored on success as well, so a good initgraph wipes an error that graphresult had not yet
  // reported.
  s.graphics.result = code;
  if (code != grOk) {
    // A failed call leaves graphics as it was; only an unopened one is "failed".
    if (!s.graphics.canvas) s.graphics.status = Graphics::failed;
    // Kept even when an older canvas stays open. The caller's driver variable receives the error
    // code, while its mode variable keeps its value.
    s.graphics.open_failure = code;
    driver = code;
    return;
  }
  s.graphics.status = Graphics::open;
  // take_events pushes ESC for a closed surface only while close_told is false, so the new surface
  // can report its own closing.
  s.surface.close_told = false;
  // The caller gets back the mode really opened, which is how a program that passed DETECT learns
  // its driver and mode.
  driver = chosen->driver;
  mode = chosen->number;
}

// Either width of the variables the caller passes; null ones count as 0.
template <typename Number>
void open_graphics(Number* driver, Number* mode) {
  // The work is done on int copies and written back afterwards, so one routine serves both the int
  // and the 16-bit callers.
  int d = driver != nullptr ? static_cast<int>(*driver) : 0;
  int m = mode != nullptr ? static_cast<int>(*mode) : 0;
  open_graphics(d, m);
  if (driver != nullptr) *driver = static_cast<Number>(d);
  if (mode != nullptr) *mode = static_cast<Number>(m);
}

enum class Polygon { outline, filled };

template <typename Coordinate>
void poly(Polygon kind, int n, const Coordinate* xy) {
  const bool filled = kind == Polygon::filled;
  // Comes before the tests of n and xy, so even an empty polygon ends the run when graphics is not
  // open.
  core::Canvas& canvas = canvas_for(filled ? "fillpoly" : "drawpoly");
  State& s = state();
  if (n <= 0 || xy == nullptr) return;
  // The point buffer is shared by all polygon calls and set to exactly n points, so none remain
  // from a longer polygon drawn before.
  s.polygons.points.resize(static_cast<std::size_t>(n));
  // n counts points, so xy must hold 2 * n numbers: point 1 is xy[2] and xy[3]. An int coordinate
  // of 40000 is stored as -25536.
  for (std::size_t i = 0; i < s.polygons.points.size(); ++i) {
    // Coordinates are 16-bit: wider values wrap as they always did.
    s.polygons.points[i] = {static_cast<std::int16_t>(xy[2 * i]),
                            static_cast<std::int16_t>(xy[2 * i + 1])};
  }
  // The observer gets the points after the 16-bit wrap and before anything is drawn, the same
  // values the canvas receives.
  if (s.polygons.observer) [[unlikely]] s.polygons.observer(filled, s.polygons.points);
  if (filled) canvas.fill_poly(s.polygons.points);
  else canvas.draw_poly(s.polygons.points);
}

}  // namespace
}  // namespace velmora::platform

using velmora::platform::canvas_for;
using velmora::platform::state;

int registerbgidriver(const void* image) {
  auto& s = state();
  const int index = velmora::platform::image_index(image);
  if (index < 0) return s.graphics.result = grInvalidDriver;
  // A refusal lasts for one call: the flag is cleared as it is reported, so the next attempt with
  // the same image registers it.
  bool& refused = s.drivers.refused[static_cast<std::size_t>(index)];
  if (refused) {
    refused = false;
    return s.graphics.result = grInvalidDriver;
  }
  s.drivers.registered[static_cast<std::size_t>(index)] = true;
  // Success leaves result alone, so an error from an earlier call still waits for graphresult.
  return velmora::platform::registered_number(index);
}

void initgraph(int* driver, int* mode, const char* /*path*/) {
  velmora::platform::open_graphics(driver, mode);
}

void initgraph(std::int16_t* driver, std::int16_t* mode, const char* /*path*/) {
  velmora::platform::open_graphics(driver, mode);
}

// Reading the result resets it: a second call straight after the first returns grOk, so a caller
// that needs the code twice must keep it.
int graphresult() {
  auto& s = state();
  const int result = s.graphics.result;
  s.graphics.result = grOk;
  return result;
}

void setgraphmode(int mode) {
  // Called only for its check, which ends the run when there is no canvas; the lines below rely on
  // one being there.
  canvas_for("setgraphmode");
  auto& s = state();
  // The driver stays that of the open mode; only the mode number changes. An unknown number leaves
  // the current page untouched.
  const velmora::core::Mode* next = velmora::core::find_mode(s.graphics.canvas->mode().driver, mode);
  if (next == nullptr) {
    s.graphics.result = grInvalidMode;
    return;
  }
  if (!velmora::platform::open_mode(s, *next)) s.graphics.result = grNotDetected;
}

int getgraphmode() { return canvas_for("getgraphmode").mode().number; }

// Hides the surface but keeps the canvas, so setgraphmode can bring graphics back. Without open
// graphics it returns quietly, unlike the drawing calls.
void restorecrtmode() {
  auto& s = state();
  if (!s.graphics.canvas || s.graphics.text_mode) return;
  s.surface.backend->hide();
  s.graphics.text_mode = true;
}

void closegraph() {
  auto& s = state();
  if (!s.graphics.canvas) return;
  // The backend closes before the canvas is destroyed, so it is not left with a page whose memory
  // is gone.
  s.surface.backend->close();
  s.graphics.canvas.reset();
  s.graphics.text_mode = false;
  s.graphics.status = velmora::platform::Graphics::closed;
}

int getmaxx() { return canvas_for("getmaxx").max_x(); }
int getmaxy() { return canvas_for("getmaxy").max_y(); }
int getmaxcolor() { return canvas_for("getmaxcolor").max_color(); }

void setactivepage(int page) {
  // A page the canvas refuses does not stop the program; it becomes grError for graphresult, as do
  // refused line and fill styles.
  if (!canvas_for("setactivepage").set_active_page(page)) state().graphics.result = grError;
}

void setvisualpage(int page) {
  if (!canvas_for("setvisualpage").set_visual_page(page)) state().graphics.result = grError;
}

void cleardevice() { canvas_for("cleardevice").clear(); }

void putpixel(int x, int y, int color) { canvas_for("putpixel").put_pixel(x, y, color); }

unsigned getpixel(int x, int y) {
  return static_cast<unsigned>(canvas_for("getpixel").get_pixel(x, y));
}

void setcolor(int color) { canvas_for("setcolor").settings().color = color; }
int getcolor() { return canvas_for("getcolor").settings().color; }

void setlinestyle(int style, unsigned pattern, int thickness) {
  if (!canvas_for("setlinestyle").set_line_style(style, pattern, thickness))
    state().graphics.result = grError;
}

void setfillstyle(int pattern, int color) {
  if (!canvas_for("setfillstyle").set_fill_style(pattern, color)) state().graphics.result = grError;
}

void setfillpattern(const char* pattern, int color) {
  auto& canvas = canvas_for("setfillpattern");
  if (pattern == nullptr) {
    state().graphics.result = grError;
    return;
  }
  std::array<std::uint8_t, 8> rows;
  // Reads exactly eight bytes, not a C string: a zero byte is a row like the others and does not
  // end the pattern.
  std::memcpy(rows.data(), pattern, rows.size());
  canvas.set_fill_pattern(rows, color);
}

void line(int x1, int y1, int x2, int y2) { canvas_for("line").line(x1, y1, x2, y2); }

using velmora::platform::Polygon;
using velmora::platform::poly;

void drawpoly(int n, const std::int16_t* points) { poly(Polygon::outline, n, points); }
void drawpoly(int n, const int* points) { poly(Polygon::outline, n, points); }
void fillpoly(int n, const std::int16_t* points) { poly(Polygon::filled, n, points); }
void fillpoly(int n, const int* points) { poly(Polygon::filled, n, points); }

void settextjustify(int horizontal, int vertical) {
  auto& settings = canvas_for("settextjustify").settings();
  // Both values are checked before either is stored, so a refused call keeps the old pair whole.
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
    state().graphics.result = grError;
    return;
  }
  settings.text_horizontal = horizontal;
  settings.text_vertical = vertical;
}

void outtextxy(int x, int y, const char* text) {
  auto& canvas = canvas_for("outtextxy");
  if (text != nullptr) canvas.out_text(x, y, text);
}

int textwidth(const char* text) {
  canvas_for("textwidth");
  // The open check runs first; a null text then measures 0 instead of being read.
  return text != nullptr ? velmora::core::Canvas::text_width(text) : 0;
}

int textheight(const char* /*text*/) {
  canvas_for("textheight");
  return velmora::core::Canvas::text_height();
}

velmora::core::PageWriter velmora::page_writer() {
  // Reads the pointer directly, because canvas_for would end the run where callers expect an empty
  // writer.
  velmora::core::Canvas* canvas = velmora::platform::detail::open_canvas;
  return canvas != nullptr ? canvas->writer() : velmora::core::PageWriter{};
}
