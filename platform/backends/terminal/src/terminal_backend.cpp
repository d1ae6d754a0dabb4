/*
 * Shows indexed frames in a text terminal and hands typed keys to a KeySink. Opening takes the
 * terminal and settles once whether to draw with cells, sixel or kitty images; the layout waits
 * for the first draw. A frame is sampled into picture_, coded into out_ and written by send().
 * Input passes through replies_, which takes out the terminal's answers, then decoder_, and waits
 * in decoded_ until a poll or wait delivers it. The resize signal only sets a flag, which
 * take_signals() acts on later.
 */
#include "terminal_backend.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include "terminal_guard.h"
#include "velmora/backends/terminal.h"

namespace velmora::backends {

std::unique_ptr<Backend> create_terminal_backend() {
  return std::make_unique<terminal::TerminalBackend>();
}

// Empty means usable; otherwise the text is the reason, which open() keeps in failure_. An unset
// TERM is let through.
std::string terminal_unusable_here() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1)
    return "standard input and output are not both a terminal";
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") return "TERM=dumb cannot place the cursor";
  return "";
}

bool terminal_at_hand() { return terminal_unusable_here().empty(); }

const char terminal_offer[] = "VELMORA_VIDEO=terminal to show the program in this terminal";

const char terminal_stand_in_note[] =
    "velmora: shown in the terminal because no display could be opened "
    "(VELMORA_VIDEO=terminal asks for it; a display gives a window)";

}  // namespace velmora::backends

namespace velmora::backends::terminal {
namespace {

// A cell is about twice as tall as wide when the terminal does not say.
constexpr double usual_cell_aspect = 2.0;
// The largest sixel image terminals take by default.
constexpr int largest_sixel = 1000;
// How long a terminal may take to say what it can do.
constexpr double answer_wait = 2.0;

// The handler does no more than set this flag, since little else may be done inside a signal
// handler.
volatile std::sig_atomic_t resized = 0;
extern "C" void on_resize(int) { resized = 1; }

// The flag is cleared before the caller asks for the size, so a resize arriving after that is seen
// next time. Several resizes in between count as one.
bool take_resize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

std::optional<std::string_view> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// tmux and screen show no sixel and answer for themselves.
bool inside_multiplexer() {
  // A variable that is set but empty counts too, as only an unset one gives nullopt.
  if (variable("TMUX") || variable("STY")) return true;
  const auto term = variable("TERM").value_or("");
  return term.starts_with("screen") || term.starts_with("tmux");
}

// The most cells the picture takes, centred in a larger terminal: past
// this, a frame would cost far more than it shows.
constexpr int most_columns = 400;
constexpr int most_rows = 150;

// When the terminal gives no usable size, TerminalSize keeps its defaults. The pixel sizes may be
// 0 even when columns and rows are known, so callers check them.
TerminalSize terminal_size() {
  TerminalSize size;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

// Width over height as it should look: 320x200 with a pixel aspect of 1.2 gives 320 / 240, about
// 1.33.
double shape_of(const Frame& frame, const SurfaceRequest& request) {
  const double aspect = request.correct_aspect ? frame.pixel_aspect : 1.0;
  return frame.width / (frame.height * aspect);
}

// Negative times become 0, as ppoll refuses a negative timeout. 1.25 gives 1 s and 250000000 ns.
timespec to_timespec(double seconds) {
  seconds = std::max(0.0, seconds);
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  return t;
}

}  // namespace

TerminalBackend::TerminalBackend() : depth_(color_depth(variable("COLORTERM"))) {}

OpenStatus TerminalBackend::open(const SurfaceRequest& request) {
  failure_ = terminal_unusable_here();
  if (!failure_.empty()) return OpenStatus::no_display;
  request_ = request;
  take_terminal();
  state_ = State::shown;
  laid_out_ = false;
  return OpenStatus::ok;
}

// The static initialiser installs the resize handler once for the whole process. SA_RESTART lets
// interrupted reads and writes carry on, but ppoll still ends early, which wait_until() relies on
// to notice a resize.
void TerminalBackend::take_terminal() {
  static const bool resize_watched = [] {
    struct sigaction action {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    return true;
  }();
  (void)resize_watched;
  take_input();
  take_screen();
  hold_error_output();
  if (!drawing_chosen_) {
    drawing_ = choose_drawing();
    drawing_chosen_ = true;
  }
}

// Pictures of the terminal's own only where it says it draws them.
Drawing TerminalBackend::choose_drawing() {
  // Cells are the fallback whenever images cannot be relied on: within a multiplexer, without a
  // pixel size to scale by, or when the question cannot be written.
  if (inside_multiplexer()) return Drawing::cells;
  const TerminalSize size = terminal_size();
  if (size.pixel_width <= 0 || size.pixel_height <= 0) return Drawing::cells;
  if (!write_out(drawing_question.data(), drawing_question.size())) return Drawing::cells;
  replies_.expect_answers();
  const double give_up = now() + answer_wait;
  std::uint8_t buffer[256];
  while (replies_.expecting()) {
    const double left = give_up - now();
    if (left <= 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const timespec wait = to_timespec(left);
    // After a signal or a timeout the loop works out the time left anew, so interruptions do not
    // lengthen the wait.
    if (ppoll(&input, 1, &wait, nullptr) <= 0) continue;
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    // Keys typed meanwhile are kept for the first poll.
    take_bytes({buffer, static_cast<std::size_t>(n)});
  }
  // However the loop ended, replies_ must stop expecting answers; otherwise a later Esc key would
  // be held back as the possible start of one.
  std::string passed;
  replies_.give_up(passed);
  decoder_.feed({reinterpret_cast<const std::uint8_t*>(passed.data()), passed.size()}, decoded_);
  return drawing_from_answers(replies_);
}

void TerminalBackend::take_bytes(std::span<const std::uint8_t> bytes) {
  std::string passed;
  replies_.feed(bytes, passed);
  decoder_.feed({reinterpret_cast<const std::uint8_t*>(passed.data()), passed.size()}, decoded_);
}

void TerminalBackend::lay_out(const Frame& frame) {
  const TerminalSize size = terminal_size();
  laid_out_for_ = size;
  columns_ = size.columns;
  rows_ = size.rows;
  page_width_ = frame.width;
  page_height_ = frame.height;
  palette_.assign(frame.palette.begin(), frame.palette.end());
  const double shape = shape_of(frame, request_);
  out_.clear();
  if (drawing_ != Drawing::cells && size.pixel_width > 0 && size.pixel_height > 0) {
    // Whole pixels per cell, and at least 1, because the sums below divide by them.
    pixel_width_ = std::max(1, size.pixel_width / columns_);
    pixel_height_ = std::max(1, size.pixel_height / rows_);
    // The last row stays free, so that the image never scrolls the screen.
    const int width = std::min(columns_ * pixel_width_, largest_sixel);
    const int height = std::min((rows_ - 1) * pixel_height_, largest_sixel);
    const Area pixels = fit_picture(width, height, 1.0, shape);
    // Here column and row are in cells, but columns and rows are in pixels. The margin is halved
    // in pixels, then rounded down to a cell: 80 columns of 10 pixels and an image 640 wide give
    // (800 - 640) / 2 / 10 = column 8.
    area_ = {(columns_ * pixel_width_ - pixels.columns) / 2 / pixel_width_,
             ((rows_ - 1) * pixel_height_ - pixels.rows) / 2 / pixel_height_, pixels.columns,
             pixels.rows};

    // Black is set before the clear because many terminals erase with the current background
    // colour.
    out_ = "\x1b[0;" + color_code({0, 0, 0}, depth_).background + "m\x1b[2J";
  } else {
    // Height over width of one cell: 800x480 pixels for 80x24 cells give 20 / 10 = 2.0.
    double cell_aspect = usual_cell_aspect;
    if (size.pixel_width > 0 && size.pixel_height > 0)
      cell_aspect = (static_cast<double>(size.pixel_height) / rows_) /
                    (static_cast<double>(size.pixel_width) / columns_);
    const int usable_columns = std::min(columns_, most_columns);
    const int usable_rows = std::min(rows_, most_rows);
    area_ = fit_picture(usable_columns, usable_rows, cell_aspect, shape);
    // Moves the picture from the middle of the usable part to the middle of the terminal: with 500
    // columns, 400 are usable and it shifts by 50.
    area_.column += (columns_ - usable_columns) / 2;
    area_.row += (rows_ - usable_rows) / 2;
    cells_.reset(columns_, area_, palette_, depth_);
  }
  // With cells, each cell row stands for two picture rows; with images, area_.rows is already in
  // pixels.
  const int height = drawing_ != Drawing::cells ? area_.rows : 2 * area_.rows;
  if (area_.columns > 0 && height > 0) sampler_.resize(frame.width, frame.height, area_.columns, height);
  // An area without room leaves picture_ empty, which draw() checks before sampling. Clearing
  // page_sampled_ makes the next sampling take the whole page.
  picture_.assign(static_cast<std::size_t>(area_.columns) * static_cast<std::size_t>(std::max(height, 0)), 0);
  page_sampled_.clear();
  laid_out_ = true;
}

// The frame is remembered even when it is not drawn, so that take_signals() can redraw without the
// caller.
void TerminalBackend::present(const Frame& frame) {
  latest_ = frame;
  have_latest_ = true;
  if (state_ == State::shown) draw(frame);
}

void TerminalBackend::draw(const Frame& frame) {
  const bool same_palette = std::equal(frame.palette.begin(), frame.palette.end(), palette_.begin(),
                                       palette_.end());
  if (!laid_out_ || frame.width != page_width_ || frame.height != page_height_ || !same_palette)
    lay_out(frame);
  // Nothing to sample, but lay_out() may have left a screen clear in out_ that still has to go
  // out.
  if (picture_.empty()) {
    send();
    return;
  }
  if (drawing_ != Drawing::cells) {
    draw_pixels(frame);
  } else if (sample_changes(frame)) {
    cells_.write(picture_.data(), sampled_, out_);
  }
  send();
}

bool TerminalBackend::sample_changes(const Frame& frame) {
  const std::uint8_t* pixels = frame.pixels.data();
  sampled_.clear();
  // No page of this size sampled since the last layout: sample it all, report the whole picture as
  // changed, and keep a copy to compare the next page with.
  if (page_sampled_.size() != frame.pixels.size()) {
    sampler_.sample(pixels, picture_.data());
    sampled_.push_back({0, 0, sampler_.width(), sampler_.height()});
    page_sampled_.assign(frame.pixels.begin(), frame.pixels.end());
    return true;
  }
  sampler_.sample_changes(pixels, page_sampled_.data(), picture_.data(), sampled_);
  return !sampled_.empty();
}

// A whole image each time the page changed; an unchanged page sends nothing.
void TerminalBackend::draw_pixels(const Frame& frame) {
  if (!sample_changes(frame)) return;
  // Cursor positions count from 1, area_ from 0: row 2, column 8 becomes "3;9".
  out_ += "\x1b[" + std::to_string(area_.row + 1) + ";" + std::to_string(area_.column + 1) + "H";
  if (drawing_ == Drawing::kitty) kitty_.write(picture_.data(), area_.columns, area_.rows, palette_, out_);
  else sixel_.write(picture_.data(), area_.columns, area_.rows, palette_, out_);
}

// A failed write marks the terminal as gone, after which output is discarded, so out_ does not
// grow from frame to frame.
void TerminalBackend::send() {
  if (!out_.empty() && !gone_ && !write_out(out_.data(), out_.size())) gone_ = true;
  out_.clear();
}

// Reads until nothing more is waiting, without blocking. Keys decoded before a hang-up are still
// delivered, even when the result is false.
bool TerminalBackend::read_keys(KeySink& keys) {
  std::uint8_t buffer[256];
  while (!gone_) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) break;
    // Input is looked at before the hang-up flags, so that bytes sent just before the end are
    // still read.
    if ((input.revents & POLLIN) == 0) {
      if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) gone_ = true;
      break;
    }
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
    // Readable yet nothing to read: the terminal hung up.
    if (n <= 0) {
      gone_ = true;
      break;
    }
    take_bytes({buffer, static_cast<std::size_t>(n)});
  }
  give_keys(keys);
  return !gone_;
}

// Picture keys come after the ordinary ones, whatever order they were typed in. Both stores are
// emptied, so no key is given twice.
void TerminalBackend::give_keys(KeySink& keys) {
  for (const core::Key key : decoded_) keys.key(key);
  decoded_.clear();
  for (const PictureKey key : decoder_.take_picture_keys()) keys.picture_key(key);
}

PollStatus TerminalBackend::poll(KeySink& keys) {
  take_signals();
  read_keys(keys);
  return gone_ ? PollStatus::closed : PollStatus::ok;
}

void TerminalBackend::take_signals() {
  // A resize to the size laid out for (or none at all) changes nothing.
  bool redraw = take_resize() && laid_out_ && terminal_size() != laid_out_for_;
  if (take_continued() && state_ != State::none) {
    take_again(state_ == State::shown);
    redraw = true;
  }
  // Dropping the layout forces a full redraw; otherwise an unchanged page would send nothing to a
  // screen that has lost its picture.
  if (redraw && state_ == State::shown && have_latest_) {
    laid_out_ = false;
    draw(latest_);
  }
}

// Monotonic seconds, so setting the system clock does not stretch or cut short a wait.
double TerminalBackend::now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wait itself looks at the input: it ends at once for bytes already
// waiting, early for a key, a hang-up or a resize (the signal interrupts
// it), and when it runs out nothing was there to read.
void TerminalBackend::wait_until(double t, KeySink& keys) {
  // Keys may already be decoded, such as those typed while the drawing was chosen, and no new
  // input would announce them.
  give_keys(keys);
  for (;;) {
    take_signals();
    const double left = t - now();
    // A time already past still gets one read, so a caller running late does not miss its keys.
    if (left <= 0) {
      read_keys(keys);
      return;
    }
    // ppoll skips a descriptor of -1, so after a hang-up this simply sleeps until t instead of
    // waking at once, over and over.
    pollfd input{gone_ ? -1 : STDIN_FILENO, POLLIN, 0};
    const timespec wait = to_timespec(left);
    const int ready = ppoll(&input, 1, &wait, nullptr);
    if (ready > 0) read_keys(keys);
    if (ready == 0) {
      take_signals();
      return;
    }
  }
}

void TerminalBackend::hide() {
  // Only a shown screen is given back, so a second hide() does nothing.
  if (state_ != State::shown) return;
  // Keys still come raw in text mode; the screen and error output go back.
  give_back_screen();
  give_back_error_output();
  state_ = State::hidden;
}

// The choice of drawing is kept, so opening again does not repeat the question. Without a latest
// frame, no signal can redraw an old picture.
void TerminalBackend::close() {
  give_back_terminal_now();
  state_ = State::none;
  laid_out_ = false;
  have_latest_ = false;
}

}  // namespace velmora::backends::terminal
