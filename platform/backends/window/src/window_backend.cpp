#include "window_backend.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "key_translation.h"
#include "renderer_presenter.h"
#include "saver_window.h"
#include "screenshot.h"
#include "surface_presenter.h"
#include "x11_watch.h"
#include "velmora/backends/window.h"

namespace velmora::backends {

std::unique_ptr<Backend> create_window_backend() {
  return std::make_unique<window::WindowBackend>();
}

}  // namespace velmora::backends

namespace velmora::backends::window {

namespace {

// The backend whose window is open, closed by the exit guard whatever way the
// program ends.
WindowBackend* open_backend = nullptr;
// Xlib's last-resort error handler may exit from inside a close: the exit
// guard must not close a second time then.
bool closing = false;

void close_at_exit() {
  if (closing) return;
  if (open_backend) open_backend->close();
  SDL_Quit();
}

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when no
// display is there; those only when SDL_VIDEODRIVER asks for them. A
// Wayland desktop gets a Wayland window, X11 (XWayland) when that fails;
// Wayland otherwise only where it can be, so that its library does not
// complain. A screen saver's window is an X window.
void choose_video_drivers(bool saver) {
  if (set("SDL_VIDEODRIVER")) return;
  const char* drivers = "x11,KMSDRM";
  if (saver)
    drivers = "x11";
  else if (set("WAYLAND_DISPLAY"))
    drivers = "wayland,x11,KMSDRM";
  else if (set("XDG_RUNTIME_DIR"))
    drivers = "x11,wayland,KMSDRM";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
}

// The platform names the display variables; SDL's list of the drivers it
// tried adds nothing, unless SDL_VIDEODRIVER chose them.
std::string no_display_reason() { return set("SDL_VIDEODRIVER") ? SDL_GetError() : ""; }

// A sleep ends up to the thread's timer slack late (50 us unless set): a
// microsecond lets a frame's wait end on time asleep rather than spinning.
void wake_on_time() {
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
}

bool start_video(bool saver) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  choose_video_drivers(saver);
  // Our scaler writes the window's own pixels; SDL must not put a renderer
  // behind them. Signals stay the platform's.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  guard_x11_errors(saver);
  wake_on_time();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  static const bool guarded = (std::atexit(close_at_exit), true);
  (void)guarded;
  return true;
}

enum class Path { gpu, surface, asked_renderer };

// SDL's own way of saying "no 3D acceleration for the window's pixels".
bool gpu_refused() {
  const char* value = std::getenv("SDL_FRAMEBUFFER_ACCELERATION");
  if (!value) return false;
  std::string_view text(value);
  return text == "0" || text == "false" || text == "software";
}

// A renderer on a real GPU; else our scaler on the window's framebuffer.
// SDL_RENDER_DRIVER asks for a renderer by name.
Path choose_path() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return Path::asked_renderer;
  return !gpu_refused() && gpu_renderer_available() ? Path::gpu : Path::surface;
}

std::unique_ptr<Presenter> make_presenter(SDL_Window* window, Path path) {
  std::unique_ptr<Presenter> presenter;
  if (path == Path::gpu) presenter = RendererPresenter::create(window, RendererChoice::hardware);
  if (!presenter && path != Path::asked_renderer) presenter = SurfacePresenter::create(window);
  if (!presenter) presenter = RendererPresenter::create(window, RendererChoice::any);
  return presenter;
}

bool shown(SDL_Window* window) {
  return !(SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

}  // namespace

WindowBackend::WindowBackend() = default;

WindowBackend::~WindowBackend() { close(); }

OpenStatus WindowBackend::open(const SurfaceRequest& request) {
  open_failure_.clear();
  if (!start_video(request.saver.has_value())) {
    open_failure_ = no_display_reason();
    return OpenStatus::no_display;
  }
  Size shape = picture_shape({request.width, request.height}, request.pixel_aspect,
                             request.correct_aspect ? Aspect::monitor : Aspect::square);
  request_ = request;
  latest_.reset();
  pending_ = false;
  if (!window_) {
    shape_ = shape;
    if (!create_window()) {
      if (open_failure_.empty()) open_failure_ = SDL_GetError();
      close();
      return OpenStatus::no_display;
    }
  } else if (!saver()) {
    const Size old_shape = shape_;
    SDL_SetWindowTitle(window_, request.title.c_str());
    // A new mode of another shape gets its own size; the same shape keeps
    // whatever size the user gave the window.
    shape_ = shape;
    if (shape != old_shape && !fullscreen_) {
      FirstWindow place = plan_window(std::max(0, SDL_GetWindowDisplayIndex(window_)));
      SDL_SetWindowSize(window_, place.size.width, place.size.height);
      SDL_SetWindowPosition(window_, place.x, place.y);
    }
  } else {
    shape_ = shape;
  }
  // The saver shows its window itself.
  if (!saver()) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  hidden_ = false;
  take_refresh_rate();
  open_backend = this;
  return OpenStatus::ok;
}

FirstWindow WindowBackend::plan_window(int display) {
  SDL_Rect desktop{};
  if (SDL_GetDisplayUsableBounds(display, &desktop) != 0 && SDL_GetDisplayBounds(display, &desktop) != 0)
    desktop = {0, 0, 0, 0};
  FirstWindow place = first_window(shape_, {desktop.x, desktop.y, desktop.w, desktop.h}, request_.scale);
  if (place.reduced && !scale_reduction_told_) {
    // Once a run: a mode change may reduce it again.
    scale_reduction_told_ = true;
    std::string instead = place.reduced_to > 0 ? "using VELMORA_SCALE=" + std::to_string(place.reduced_to)
                                               : "using the largest window that fits";
    std::fprintf(stderr,
                 "velmora: VELMORA_SCALE=%d needs a %d x %d window, larger than the desktop's %d x %d; "
                 "%s (%d x %d)\n",
                 request_.scale, request_.scale * shape_.width, request_.scale * shape_.height, desktop.w,
                 desktop.h, instead.c_str(), place.size.width, place.size.height);
  }
  return place;
}

bool WindowBackend::create_window() {
  if (!request_.present_times.empty()) present_log_.open(request_.present_times);
  if (saver()) return create_saver_window();
  FirstWindow place = plan_window(0);
  Path path = choose_path();
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (path == Path::gpu) flags |= SDL_WINDOW_OPENGL;
  const Size size = place.size;
  window_ = SDL_CreateWindow(request_.title.c_str(), place.x, place.y, size.width, size.height, flags);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, std::min(size.width, 160), std::min(size.height, 120));
  presenter_ = make_presenter(window_, path);
  watch_window(window_);
  if (request_.fullscreen) set_fullscreen(true);
  return presenter_ != nullptr;
}

// The saver's window as it is: its size, no title of ours, never full
// screen; our own scaler draws into it.
bool WindowBackend::create_saver_window() {
  window_ = open_saver_window(*request_.saver, open_failure_);
  if (!window_) return false;
  presenter_ = make_presenter(window_, Path::surface);
  watch_window(window_);
  return presenter_ != nullptr;
}

void WindowBackend::take_refresh_rate() {
  SDL_DisplayMode mode{};
  int rate = 0;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0)
    rate = mode.refresh_rate;
  if (rate < 24 || rate > 1000) rate = 60;
  throttle_.set_period(1.0 / rate);
}

void WindowBackend::present(const Frame& frame) {
  // A copy: the program draws its next pass on the page before a held-back
  // frame, an expose or a pause shows this one. Only the rows that changed
  // are copied, and only those are looked at again when it is shown.
  if (latest_ && latest_pixels_.size() == frame.pixels.size() && latest_->width == frame.width) {
    changed_ = changed_.joined(
        core::copy_changed_rows(frame.pixels.data(), latest_pixels_.data(), {frame.width, frame.height}));
  } else {
    latest_pixels_.assign(frame.pixels.begin(), frame.pixels.end());
    changed_ = {0, frame.height};
  }
  latest_palette_.assign(frame.palette.begin(), frame.palette.end());
  latest_ = frame;
  latest_->pixels = latest_pixels_;
  latest_->palette = latest_palette_;
  pending_ = true;
  page_shown_at_.reset();
  shown_told_ = false;
  show_when_due();
}

PollStatus WindowBackend::poll(KeySink& keys) {
  take_events(keys);
  show_when_due();
  tell_shown(keys);
  if (!closed_) return PollStatus::ok;
  closed_ = false;
  return PollStatus::closed;
}

double WindowBackend::now() { return seconds_at(std::chrono::steady_clock::now()); }

double WindowBackend::seconds_at(std::chrono::steady_clock::time_point at) const {
  if (paused_since_) at = *paused_since_;
  return std::chrono::duration<double>(at - origin_).count() - paused_seconds_;
}

void WindowBackend::wait_until(double t, KeySink& keys) {
  for (;;) {
    show_when_due();
    tell_shown(keys);
    const double at = now();
    if (at >= t) break;
    const double wake = pending_ ? std::min(t, throttle_.next()) : t;
    const double left = wake - at;
    if (window_ && left > long_wait) {
      // A long wait (a title, a pause of the program's) asleep in SDL,
      // woken by any event: an expose is redrawn at once...
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>((left - 0.001) * 1000))) handle(event, keys);
      continue;
    }
    // ...a frame's wait asleep on the clock alone (the thread's timer slack
    // is small, so it wakes on time without spinning): every turn of the X
    // connection costs system calls, so events are taken in once, at its
    // end, fresh for the keys the program asks for next.
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  take_events(keys);
}

void WindowBackend::take_events(KeySink& keys) {
  // An unpaced loop polls many thousand times a second; taking events in
  // every millisecond is as quick for the user and costs far less.
  if (now() - last_pump_ >= 0.001) pump(keys);
}

void WindowBackend::hide() {
  // A saver's window stays the saver's to show or hide.
  if (window_ && !lost_ && !saver()) SDL_HideWindow(window_);
  hidden_ = true;
  latest_.reset();
  pending_ = false;
}

void WindowBackend::close() {
  if (closing) return;
  closing = true;
  fullscreen_ = false;
  presenter_.reset();
  present_log_.close();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  lost_ = false;
  latest_.reset();
  pending_ = false;
  paused_ = false;
  if (open_backend == this) open_backend = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
  closing = false;
}

void WindowBackend::pump(KeySink& keys) {
  last_pump_ = now();
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, keys);
  notice_loss();
}

void WindowBackend::notice_loss() {
  if (lost_ || !window_lost()) return;
  lost_ = true;
  closed_ = true;
  paused_ = false;
}

void WindowBackend::handle(const SDL_Event& event, KeySink& keys) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN:
      handle_key(event.key, keys);
      break;
    case SDL_TEXTINPUT:
      handle_text(event.text, keys);
      break;
    case SDL_WINDOWEVENT:
      handle_window(event.window);
      break;
    case SDL_SYSWMEVENT:
      if (window_lost(event)) notice_loss();
      break;
    default:
      break;
  }
}

void WindowBackend::handle_key(const SDL_KeyboardEvent& event, KeySink& keys) {
  // A screen saver's keys are the saver's: it ends us with a signal.
  if (saver()) return;
  KeyPress press = translate_key(event.keysym.sym, event.keysym.mod);
  if (press.action == KeyAction::none) return;
  text_ = TextInput::swallow;
  switch (press.action) {
    case KeyAction::fullscreen:
      if (!event.repeat) set_fullscreen(!fullscreen_);
      return;
    case KeyAction::screenshot:
      if (!event.repeat) keys.picture_key(PictureKey::screenshot);
      return;
    case KeyAction::record:
      if (!event.repeat) keys.picture_key(PictureKey::record);
      return;
    case KeyAction::pause:
      if (event.repeat) return;
      if (paused_)
        paused_ = false;
      else
        pause(keys);
      return;
    default:
      break;
  }
  // The key that ends a pause is dropped.
  if (paused_) {
    if (!event.repeat) paused_ = false;
    return;
  }
  if (press.action == KeyAction::key)
    keys.key(press.key);
  else
    text_ = TextInput::accept;
}

void WindowBackend::handle_text(const SDL_TextInputEvent& event, KeySink& keys) {
  // Text belongs to the key press just before it, which may have made its
  // key already (Alt+letter) or ended a pause.
  if (text_ != TextInput::accept || paused_ || saver()) return;
  text_ = TextInput::swallow;
  for (const char* c = event.text; *c; ++c)
    if (*c >= ' ' && *c <= '~') keys.key({static_cast<std::uint8_t>(*c), 0});
}

void WindowBackend::handle_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      paused_ = false;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Whatever was on the screen is gone: the latest frame again, all of
      // it, at once.
      if (presenter_) presenter_->invalidate();
      if (latest_) pending_ = true;
      draw();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      take_refresh_rate();
      break;
    default:
      break;
  }
}

void WindowBackend::show_when_due() {
  if (pending_ && throttle_.due(now())) draw();
}

void WindowBackend::tell_shown(KeySink& keys) {
  if (!page_shown_at_ || shown_told_) return;
  shown_told_ = true;
  keys.page_shown();
}

void WindowBackend::draw() {
  if (!pending_ || !window_ || !latest_) return;
  pending_ = false;
  notice_loss();
  if (lost_) return;
  // A hidden or minimised window costs nothing; it is redrawn when shown.
  // Its pages count as shown, so a recording of it goes on.
  if (!shown(window_)) {
    if (!page_shown_at_) page_shown_at_ = now();
    return;
  }
  const Frame& fitted = shrinker_.fit(*latest_, picture_size());
  // A shrunk picture's rows are not the page's: show all of it.
  const core::Rows changed = &fitted == &*latest_ ? changed_ : core::Rows{0, fitted.height};
  if (!presenter_->show(fitted, shape_, changed)) return;
  changed_ = {0, 0};
  // Read as the present returns: the display server has the picture (SDL
  // gives no later word of it). Once, so the log and the recordings agree
  // even when the thread is preempted here; an expose showing the page again
  // keeps its time.
  const auto presented = std::chrono::steady_clock::now();
  last_drawn_ = seconds_at(presented);
  if (!page_shown_at_) page_shown_at_ = last_drawn_;
  throttle_.shown(last_drawn_);
  ++frames_drawn_;
  present_log_.shown(std::chrono::duration<double>(presented.time_since_epoch()).count(), presenter_->written());
}

// The picture's size in the window's real pixels, as the presenters place it.
Size WindowBackend::picture_size() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  Rect picture = letterbox({width, height}, shape_);
  return {picture.width, picture.height};
}

void WindowBackend::set_fullscreen(bool full) {
  if (lost_ || full == fullscreen_) return;
  fullscreen_ = full;
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
  if (window_manager_running(window_)) {
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // With no window manager to ask, the window covers the display itself.
  if (full) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  }
}

ShownPicture WindowBackend::shown_picture() const {
  if (!latest_ || !presenter_) return {};
  Rect picture = presenter_->picture();
  return picture_as_shown(*latest_, picture.empty() ? shape_ : Size{picture.width, picture.height});
}

void WindowBackend::retitle(const std::string& title) {
  request_.title = title;
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void WindowBackend::pause(KeySink& keys) {
  paused_ = true;
  paused_since_ = std::chrono::steady_clock::now();
  // What the program showed last is what stays on the screen.
  if (latest_) pending_ = true;
  draw();
  tell_shown(keys);
  while (paused_ && !closed_ && window_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) handle(event, keys);
    notice_loss();
  }
  paused_ = false;
  paused_seconds_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - *paused_since_).count();
  paused_since_.reset();
}

}  // namespace velmora::backends::window
