// The real programs in a window of a private Xvfb (or of weston nested in
// it), started as a user starts them, with VELMORA_PRESENT_TIMES noting
// every frame the window shows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velmora::window_bench {

enum class Screen {
  window,   // the first window on a 1920 x 1080 desktop
  full,     // full screen at 1920 x 1080
  full_4k,  // full screen at 3840 x 2160
  wayland,  // the first window on weston's 800 x 600 output, in the 1920 x 1080 Xvfb
};

struct RunCase {
  std::string program;  // rockfield, lattice, tumble, globe
  Screen screen;
  int fps;              // VELMORA_FPS; 0 runs for a fixed time
  std::string key_recording{};  // "gif" or "mp4": the recording key pressed during the title
};

// What a run showed after its title and a settling half second.
struct ShownFrames {
  std::vector<double> intervals;  // seconds between frames shown, in order
  double cpu_per_frame = 0;       // the program's CPU seconds per frame shown
  double pixels_per_frame = 0;    // window pixels written per frame shown
  std::string failure;            // why there are no frames
};

// Runs the case once (the first time it is asked for) and keeps the result.
const ShownFrames& shown_frames(const RunCase& run);

}  // namespace velmora::window_bench
