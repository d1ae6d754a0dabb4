/*
 * Turns the graphics error codes into text for the program; the strings are fixed, except that
 * grNotDetected adds the reason the last failed attempt to open a display left in the state.
 */
#include "state.h"
#include "velmora/graphics.h"

const char* grapherrormsg(int code) {
  using velmora::platform::state;
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialised (call initgraph first)";
    case grNotDetected: {
      // A backend that could not open a display says why, with the way out.
      static std::string display_text;
      const auto& reason = state().graphics.display_failure;
      if (!reason) return "Graphics hardware not detected";
      // The returned pointer refers to this static string, so a later call that rebuilds it
      // replaces the earlier text.
      display_text = "No display could be opened";
      if (!reason->empty()) display_text += " (" + *reason + ")";
      display_text += "; VELMORA_VIDEO=headless renders without one";
      return display_text.c_str();
    }
    case grFileNotFound: return "Graphics driver not registered";
    case grInvalidDriver: return "Invalid graphics driver";
    case grInvalidMode: return "Invalid graphics mode for the selected driver";
    case grError: return "Graphics error";
    default: return "Unknown graphics error";
  }
}
