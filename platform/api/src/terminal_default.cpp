/*
 * Puts an opened terminal backend into the state and later prints one line about it; built without
 * VELMORA_HAVE_TERMINAL, the opening call just returns false.
 */
#include "terminal_default.h"

#include <cstdio>

#ifdef VELMORA_HAVE_TERMINAL
#include "velmora/backends/terminal.h"
#endif

namespace velmora::platform {

bool open_in_terminal_instead(State& s, const backends::SurfaceRequest& request) {
#ifdef VELMORA_HAVE_TERMINAL
  // A screen saver's window is drawn into or not at all.
  if (s.settings.video_given || s.settings.saver || s.settings.video == "terminal" ||
      !backends::terminal_at_hand())
    return false;
  std::unique_ptr<backends::Backend> terminal = backends::create("terminal");
  // Opened before it is moved into s, so a refusal changes neither the backend nor the flag.
  if (!terminal || terminal->open(request) != backends::OpenStatus::ok) return false;
  s.backend = std::move(terminal);
  s.shown_in_terminal = true;
  return true;
#else
  (void)s;
  (void)request;
  return false;
#endif
}

void tell_shown_in_terminal(State& s) {
  if (!s.shown_in_terminal || s.run != Run::program) return;
  // Cleared before printing, so a repeated call stays silent.
  s.shown_in_terminal = false;
  std::fprintf(stderr,
               "velmora: shown in the terminal because no display could be opened "
               "(VELMORA_VIDEO=terminal asks for it; a display gives a window)\n");
  std::fflush(stderr);
}

}  // namespace velmora::platform
