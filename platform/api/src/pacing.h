// The frames of a run: how many kbhit calls and frames there have been, and
// when the next frame is due (VELMORA_FPS, VELMORA_FRAMES).
#pragma once

#include <cstdint>
#include <optional>

namespace velmora::platform {

struct Pacing {
  std::int64_t kbhit_calls = 0;  // 64 bits in every build: VELMORA_FRAMES goes as high
  long frames_shown = 0;
  std::optional<double> frame_due;  // backend clock when the next kbhit frame is due
};

}  // namespace velmora::platform
