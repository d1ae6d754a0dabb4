// The window backend: one SDL2 window that shows the visual page, turns key
// presses into keys and keeps the program's clock.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame_shrinker.h"
#include "present_log.h"
#include "presenter.h"
#include "show_throttle.h"
#include "velmora/backends/backend.h"
#include "window_size.h"

namespace velmora::backends::window {

class WindowBackend final : public Backend {
 public:
  WindowBackend();
  ~WindowBackend() override;

  OpenStatus open(const SurfaceRequest& request) override;
  // Shows the frame now, or as soon as the display's rate allows (in poll or
  // wait_until), from a copy of its own.
  void present(const Frame& frame) override;
  PollStatus poll(KeySink& keys) override;
  double now() override;
  void wait_until(double t, KeySink& keys) override;
  void hide() override;
  void close() override;
  std::string open_failure() const override { return open_failure_; }
  // Keys come while the window is there and not hidden for text mode.
  bool keys_can_arrive() const override { return window_ && !lost_ && !hidden_; }
  ShownPicture shown_picture() const override;
  std::optional<Frame> shown_page() const override { return latest_; }
  std::optional<double> page_shown_at() override { return page_shown_at_; }
  void retitle(const std::string& title) override;

  // For tests and benchmarks: frames really drawn, the clock when the last
  // one was, and how frames reach the window ("" before open).
  long frames_drawn() const { return frames_drawn_; }
  double last_drawn() const { return last_drawn_; }
  const char* presenter_name() const { return presenter_ ? presenter_->name() : ""; }
  SDL_Window* sdl_window() const { return window_; }

 private:
  enum class TextInput { accept, swallow };

  // The window's size and place for the current shape on that display.
  FirstWindow plan_window(int display);
  bool create_window();
  bool create_saver_window();
  bool saver() const { return request_.saver.has_value(); }
  Size picture_size() const;
  void take_refresh_rate();
  void pump(KeySink& keys);
  // pump(), unless events were taken in less than a millisecond ago.
  void take_events(KeySink& keys);
  void notice_loss();
  void handle(const SDL_Event& event, KeySink& keys);
  void handle_key(const SDL_KeyboardEvent& event, KeySink& keys);
  void handle_text(const SDL_TextInputEvent& event, KeySink& keys);
  void handle_window(const SDL_WindowEvent& event);
  void show_when_due();
  // now() for a moment of the steady clock.
  double seconds_at(std::chrono::steady_clock::time_point at) const;
  void draw();
  // Tells keys once when the latest page has reached the screen.
  void tell_shown(KeySink& keys);
  void set_fullscreen(bool full);

  void pause(KeySink& keys);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  FrameShrinker shrinker_;
  SurfaceRequest request_;
  Size shape_{0, 0};
  std::optional<Frame> latest_;  // in latest_pixels_ and latest_palette_
  std::vector<std::uint8_t> latest_pixels_;
  std::vector<core::Rgb> latest_palette_;
  bool pending_ = false;   // latest_ is not on the screen yet
  core::Rows changed_{0, 0};  // the rows of latest_ that may differ from the frame drawn before
  bool closed_ = false;    // the user closed the window; told by the next poll
  bool paused_ = false;
  bool lost_ = false;      // destroyed by another client: never touched again
  bool hidden_ = false;    // text mode
  bool fullscreen_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before full screen
  std::string open_failure_;
  bool scale_reduction_told_ = false;
  TextInput text_ = TextInput::swallow;
  ShowThrottle throttle_{1.0 / 60};
  double last_pump_ = -1;  // clock of the last events taken in
  // Waits longer than a few frames sleep in SDL, woken by events.
  static constexpr double long_wait = 0.05;
  PresentLog present_log_;
  long frames_drawn_ = 0;
  double last_drawn_ = 0;
  // The clock as the present of the latest page returned, the first time.
  std::optional<double> page_shown_at_;
  bool shown_told_ = false;

  // The clock stands still while the animation is paused.
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  double paused_seconds_ = 0;
  std::optional<std::chrono::steady_clock::time_point> paused_since_;
};

}  // namespace velmora::backends::window
