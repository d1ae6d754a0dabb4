// Everything the classic API remembers between calls, in one place, so a
// test can throw it away and start again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers.h"
#include "generator.h"
#include "open_canvas.h"
#include "settings.h"
#include "velmora/backends/backend.h"
#include "velmora/core/canvas.h"
#include "velmora/core/key_buffer.h"
#include "velmora/record/recorder.h"

namespace velmora::platform {

// The exit status of a run that ended well but whose recording failed.
constexpr int recording_failed_status = 74;

enum class Graphics { never_opened, open, failed, closed };
enum class Run { program, test };

struct State final : backends::KeySink {
  State(Settings settings, std::unique_ptr<backends::Backend> backend,
        std::unique_ptr<record::Recorder> recorder, std::string program, Run run);

  // Keys the backend takes in go to the one buffer.
  void key(core::Key key) override { keys.push(key); }

  const Settings settings;
  const std::string program;  // in the surface title
  const Run run;
  std::unique_ptr<backends::Backend> backend;
  std::unique_ptr<record::Recorder> recorder;
  std::string recording_failure_told;  // the one failure reported so far
  bool ended = false;
  bool shown_in_terminal = false;  // the terminal stood in for a missing display

  DriverFlags registered{};
  DriverFlags refused{};  // the next registration fails

  Graphics graphics = Graphics::never_opened;
  OpenCanvas canvas;                   // while graphics is open
  bool text_mode = false;              // restorecrtmode hid the surface
  int result = 0;                      // what graphresult reports next
  int open_failure = 0;                // why the last initgraph failed
  std::optional<std::string> display_failure;  // no display: the backend's reason
  bool no_display_told = false;                // its line is on stderr

  core::KeyBuffer keys;
  std::int64_t kbhit_calls = 0;  // 64 bits in every build: VELMORA_FRAMES goes as high
  long frames_shown = 0;
  std::optional<double> frame_due;   // backend clock when the next kbhit frame is due
  bool close_told = false;           // a closed surface gives one key only

  Generator integers;  // rand / srand
  Generator reals;     // random_real, random_below, randomize

  // Sees each polygon call before it is drawn; only the test controls set
  // it, so in a program it stays empty.
  std::function<void(bool filled, std::span<const core::Point16> points)> poly_observer;
  std::vector<core::Point16> points;  // scratch for the polygon calls
};

namespace detail {
// The state, once started; inline so the hot calls cost one load.
extern State* current;
// The first call of state(): reads the settings and opens the recording.
[[gnu::cold]] State& start_from_environment();
}  // namespace detail

// The state; the first call reads the settings (a bad one ends the program
// with status 2) and opens the recording.
inline State& state() {
  if (detail::current == nullptr) [[unlikely]] return detail::start_from_environment();
  return *detail::current;
}
// Whether the first call has happened; RunError needs no state of its own.
bool started();
// Replaces the state for a test: no signal handlers, no exit handler.
void replace_state(std::unique_ptr<State> next);

// The end of a run, once: the recording finished, the surface closed.
void end_run(State& s);

}  // namespace velmora::platform
