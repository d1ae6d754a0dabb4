// The seam between the platform and what shows its pages: a backend opens a
// surface for a mode, shows finished pages, turns native events into keys and
// tells the time. It never draws; the core owns every pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/core/frame.h"
#include "velmora/core/key_buffer.h"

namespace velmora::backends {

// The page a backend shows is the core's finished frame.
using Frame = core::Frame;

// A screen saver's window, drawn into instead of a window of our own: the one
// the saver gives (an X window id) or the root window. Its keys are the
// saver's.
struct SaverWindow {
  std::uint64_t id = 0;  // 0 with root
  bool root = false;
  friend bool operator==(const SaverWindow&, const SaverWindow&) = default;
};

struct SurfaceRequest {
  int width;
  int height;
  double pixel_aspect;
  std::string title;    // "PROGRAM - Velmora"
  std::string program;  // the program's name
  int scale = 0;        // VELMORA_SCALE: 0 picks the largest that fits
  bool fullscreen = false;     // VELMORA_FULLSCREEN
  bool correct_aspect = true;  // VELMORA_ASPECT (0: square pixels)
  std::string present_times{};  // VELMORA_PRESENT_TIMES: a file for the times frames are shown
  std::optional<SaverWindow> saver{};  // XSCREENSAVER_WINDOW, --window-id, --root
};

enum class OpenStatus { ok, no_display };
enum class PollStatus { ok, closed };

// Keys that ask for a picture to be kept rather than going to the program:
// a screenshot, or a recording started or stopped. The platform writes both.
enum class PictureKey { screenshot, record };

// Receives the keys a backend takes in.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void key(core::Key key) = 0;
  virtual void picture_key(PictureKey key) { (void)key; }
  // A page present() held back reached the screen since (page_shown_at()
  // says when), told while the backend still has the caller waiting.
  virtual void page_shown() {}
};

// A picture as a surface shows it: rows of RGB triples.
struct ShownPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens (or resizes to) a surface for a mode.
  virtual OpenStatus open(const SurfaceRequest& request) = 0;
  // Shows a finished page. A backend may show it a little later (held to the
  // display's rate), so its memory must stay valid until the next present,
  // open, hide or close.
  virtual void present(const Frame& frame) = 0;
  // Takes pending native events in; closed when the user closed the surface.
  virtual PollStatus poll(KeySink& keys) = 0;
  // Seconds on the backend's clock (virtual for headless).
  virtual double now() = 0;
  // When the page last given to present() reached the screen, on now()'s
  // clock; nullopt while it waits to be shown, and for good when a newer page
  // took its place first. A backend that shows each page as it is given
  // says now().
  virtual std::optional<double> page_shown_at() { return now(); }
  // Waits until the clock reads at least t, still taking events in.
  virtual void wait_until(double t, KeySink& keys) = 0;
  // Text mode: the surface is hidden until the next open.
  virtual void hide() = 0;
  // Graphics shut down: the surface goes away.
  virtual void close() = 0;

  // Why the last open() gave no_display, for the user; empty when unknown.
  virtual std::string open_failure() const { return {}; }
  // False when no key can come any more, so waiting for one would never end.
  virtual bool keys_can_arrive() const { return true; }
  // The last page shown as the surface shows it (scaled, in its shape), for
  // a screenshot; empty when the surface keeps no picture of its own.
  virtual ShownPicture shown_picture() const { return {}; }
  // The last page shown, while the surface still shows it; nullopt when the
  // surface keeps none (the page drawn since may not be shown yet).
  virtual std::optional<Frame> shown_page() const { return std::nullopt; }
  // The surface's title from now on ("PROGRAM - Velmora - recording"); a
  // surface without one ignores it.
  virtual void retitle(const std::string& title) { (void)title; }
};

// The backends by name, as VELMORA_VIDEO selects them. A backend that can
// show without a display says when it can, and what the user is told after a
// run it stood in for; one that takes over the user's terminal can give it
// back at once.
struct Entry {
  const char* name;
  std::unique_ptr<Backend> (*create)();
  bool (*can_stand_in)() = nullptr;     // null: never stands in
  const char* stand_in_note = nullptr;  // one line, told when the run ends
  void (*give_back_now)() = nullptr;    // safe in a signal handler
  // The run is ending: nothing of the backend's may block it for long from
  // now on (a stalled terminal). Safe in a signal handler.
  void (*ending)() = nullptr;
  // How the user asks for it when no display opened ("VELMORA_VIDEO=NAME to
  // ..."), what it is ("the terminal"), and why it cannot show from where
  // the run is (empty: it can); null: never offered.
  const char* offer = nullptr;
  const char* what = nullptr;
  std::string (*why_not_here)() = nullptr;
};
std::span<const Entry> registered();
// nullptr for an unknown name.
std::unique_ptr<Backend> create(std::string_view name);
// The first backend that can show now where no display opened, or null.
const Entry* stand_in();
// Every backend gives back what it took of the user's terminal, for a
// process about to end without its end sequence. Safe in a signal handler.
void give_back_all_now();
// Every backend is told that the run is ending. Safe in a signal handler.
void tell_all_ending();

}  // namespace velmora::backends
