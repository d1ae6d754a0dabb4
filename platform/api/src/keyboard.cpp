// kbhit, getch and delay: the run time's keyboard and the frames it shows.
#include "frames.h"
#include "velmora/runtime.h"

using velmora::platform::escape_key;
using velmora::platform::state;

int kbhit() {
  auto& s = state();
  velmora::platform::pace(s);
  ++s.pacing.kbhit_calls;
  // VELMORA_FRAMES=N: the key comes at call N + 1, so N passes of a loop run.
  if (s.settings.frames >= 0 && s.pacing.kbhit_calls - 1 == s.settings.frames) s.keys.push(escape_key);
  velmora::platform::show_frame(s);
  return s.keys.empty() ? 0 : 1;
}

int getch() {
  auto& s = state();
  while (s.keys.empty()) {
    velmora::platform::take_events(s);
    if (!s.keys.empty()) break;
    if (!s.surface.backend->keys_can_arrive()) {
      // Nothing could ever end the wait: as if the surface had been closed.
      s.keys.push(escape_key);
      break;
    }
    s.surface.backend->wait_until(s.surface.backend->now() + 0.01, s);
  }
  return s.keys.read();
}

void delay(unsigned ms) {
  auto& s = state();
  // Counted from the call: the time to show the frame is part of the wait.
  const double until = s.surface.backend->now() + ms / 1000.0;
  velmora::platform::show_frame(s);
  // Keys pressed meanwhile go into the buffer; none cuts the wait short.
  s.surface.backend->wait_until(until, s);
}
