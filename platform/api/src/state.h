// Everything the classic API remembers between calls, in one place, so a
// test can throw it away and start again. Each part belongs to the calls
// that use it.
#pragma once

#include <memory>
#include <string>

#include "drivers.h"
#include "generator.h"
#include "graphics_state.h"
#include "held_page.h"
#include "key_recording.h"
#include "pacing.h"
#include "polygon_calls.h"
#include "recording.h"
#include "settings.h"
#include "surface.h"
#include "velmora/backends/backend.h"
#include "velmora/core/key_buffer.h"
#include "velmora/record/recorder.h"

namespace velmora::platform {

// The exit status of a run that ended well but whose recording failed.
constexpr int recording_failed_status = 74;

enum class Run { program, test };

struct State final : backends::KeySink {
  State(Settings settings, std::unique_ptr<backends::Backend> backend,
        std::unique_ptr<record::Recorder> recorder, std::string program, Run run);

  // Keys the backend takes in go to the one buffer.
  void key(core::Key key) override { keys.push(key); }
  // The screenshot and recording keys of every backend.
  void picture_key(backends::PictureKey key) override;
  // A held page reached the screen: the recordings take it now.
  void page_shown() override;

  const Settings settings;
  const std::string program;  // in the surface title
  const Run run;
  bool ended = false;

  Surface surface;         // the backend and its surface
  Recording recording;     // VELMORA_RECORD
  KeyRecording key_recording;  // the recording key
  HeldPage held_page;      // shown later than given, for the recordings
  Drivers drivers;         // registerbgidriver
  GraphicsState graphics;  // initgraph, the modes, graphresult
  core::KeyBuffer keys;    // kbhit, getch and every backend
  Pacing pacing;           // the frames shown and when the next is due
  RandomNumbers random;    // rand, random_real and their seeds
  PolygonCalls polygons;   // fillpoly, drawpoly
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
