/*
 * Maps each backend's name to the function that makes it, in a table fixed at compile time:
 * headless is always there, the others only where their macro is defined.
 */
#include "velmora/backends/backend.h"
#include "velmora/backends/headless.h"
#ifdef VELMORA_HAVE_WINDOW
#include "velmora/backends/window.h"
#endif
#ifdef VELMORA_HAVE_TERMINAL
#include "velmora/backends/terminal.h"
#endif
#ifdef VELMORA_HAVE_BROWSER
#include "velmora/backends/browser.h"
#endif

#include <array>

namespace velmora::backends {
namespace {

constexpr std::array entries{
    Entry{"headless", &create_headless_backend},
#ifdef VELMORA_HAVE_WINDOW
    Entry{"window", &create_window_backend},
#endif
#ifdef VELMORA_HAVE_TERMINAL
    Entry{"terminal", &create_terminal_backend},
#endif
#ifdef VELMORA_HAVE_BROWSER
    Entry{"browser", &create_browser_backend},
#endif
};

}  // namespace

std::span<const Entry> registered() { return entries; }

// The match is exact, case included, so an empty name gives nullptr too.
std::unique_ptr<Backend> create(std::string_view name) {
  for (const Entry& entry : entries) {
    if (name == entry.name) return entry.create();
  }
  return nullptr;
}

}  // namespace velmora::backends
