/*
 * Keeps the table of backends compiled into the program and answers lookups by walking it in
 * order. Headless is always present; the others join when their VELMORA_HAVE_ macro is defined.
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

// Order matters: stand_in() takes the first entry that can show. Hooks left out stay null, so the
// walks test them before calling.
constexpr std::array entries{
    Entry{"headless", &create_headless_backend},
#ifdef VELMORA_HAVE_WINDOW
    Entry{"window", &create_window_backend},
#endif
#ifdef VELMORA_HAVE_TERMINAL
    Entry{"terminal", &create_terminal_backend, &terminal_at_hand, terminal_stand_in_note,
          &give_back_terminal_now},
#endif
#ifdef VELMORA_HAVE_BROWSER
    Entry{"browser", &create_browser_backend},
#endif
};

}  // namespace

std::span<const Entry> registered() { return entries; }

std::unique_ptr<Backend> create(std::string_view name) {
  for (const Entry& entry : entries) {
    if (name == entry.name) return entry.create();
  }
  return nullptr;
}

const Entry* stand_in() {
  for (const Entry& entry : entries) {
    if (entry.can_stand_in != nullptr && entry.can_stand_in()) return &entry;
  }
  return nullptr;
}

// Walks constant data without allocating, so it can run inside a signal handler.
void give_back_all_now() {
  for (const Entry& entry : entries) {
    if (entry.give_back_now != nullptr) entry.give_back_now();
  }
}

}  // namespace velmora::backends
