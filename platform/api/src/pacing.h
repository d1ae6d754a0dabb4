// The frames of a run: how many kbhit calls and frames there have been, and
// when the next frame is due (VELMORA_FPS, VELMORA_FRAMES).
#pragma once

#include <optional>

namespace velmora::platform {

struct Pacing {
  long kbhit_calls = 0;
  long frames_shown = 0;
  std::optional<double> frame_due;  // backend clock when the next kbhit frame is due
};

}  // namespace velmora::platform
