#include "frames.h"

#include <cstdio>

#include "picture_keys.h"
#include "signals.h"
#include "velmora/core/palette.h"

namespace velmora::platform {
namespace {

bool any_recording(const State& s) { return s.recording.recorder || s.key_recording.recorder; }

// A page that reached the screen at seconds, to every recording running.
void record(State& s, const backends::Frame& frame, double seconds) {
  if (s.recording.recorder) {
    std::string error;
    // Once: the program goes on, and later frames are still attempted.
    if (!s.recording.recorder->frame(frame, seconds, error) && s.recording.failure_told.empty())
      tell_recording_failure(s, error);
  }
  record_key_frame(s, frame, seconds);
}

}  // namespace

void record_held_page(State& s) {
  HeldPage& held = s.held_page;
  if (!held.waiting) return;
  const std::optional<double> at = s.surface.backend->page_shown_at();
  if (!at) return;
  held.waiting = false;
  if (any_recording(s)) record(s, held.view(), *at);
}

void tell_recording_failure(State& s, const std::string& error) {
  if (error.empty() || error == s.recording.failure_told) return;
  s.recording.failure_told = error;
  if (s.run == Run::program) std::fprintf(stderr, "velmora: %s\n", error.c_str());
}

void take_events(State& s) {
  if (take_signal_press()) s.keys.push(escape_key);
  if (s.surface.backend->poll(s) == backends::PollStatus::closed && !s.surface.close_told) {
    s.surface.close_told = true;
    s.keys.push(escape_key);
  }
}

void show_frame(State& s) {
  take_events(s);
  if (s.graphics.canvas && !s.graphics.text_mode) {
    const core::Mode& mode = s.graphics.canvas->mode();
    const backends::Frame frame{s.graphics.canvas->page(s.graphics.canvas->visual_page()),
                                mode.width, mode.height, core::default_palette(mode.colors),
                                mode.pixel_aspect};
    record_held_page(s);
    // Still held: the surface never showed it, and this page takes its place.
    s.held_page.waiting = false;
    s.surface.backend->present(frame);
    if (any_recording(s)) {
      if (const std::optional<double> at = s.surface.backend->page_shown_at())
        record(s, frame, *at);
      else
        s.held_page.hold(frame);
    }
    ++s.pacing.frames_shown;
  }
}

void pace(State& s) {
  if (s.settings.fps <= 0) return;
  const double now = s.surface.backend->now();
  // Frame k is due at start + k / fps, so the time to draw and show a frame
  // is inside its period, and an oversleep is taken back by the next wait.
  // A frame that comes late starts the schedule again rather than rushing
  // the next ones to catch up.
  double due = s.pacing.frame_due.value_or(now);
  if (due < now) due = now;
  s.pacing.frame_due = due + 1.0 / s.settings.fps;
  s.surface.backend->wait_until(due, s);
}

}  // namespace velmora::platform
