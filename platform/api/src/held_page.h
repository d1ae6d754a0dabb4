// A page the surface holds back (to the display's rate), copied for the
// recordings until the surface says when it showed it: a recording's frame
// starts when its page reached the screen, not when it was drawn.
#pragma once

#include "velmora/backends/backend.h"
#include "velmora/core/stored_frame.h"

namespace velmora::platform {

struct HeldPage {
  bool waiting = false;
  core::StoredFrame page;  // kept between pages: a run allocates once

  void hold(const backends::Frame& frame) {
    page.assign(frame);
    waiting = true;
  }
  backends::Frame view() const { return page.view(); }
};

}  // namespace velmora::platform
