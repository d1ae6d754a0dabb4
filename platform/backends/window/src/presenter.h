// One way of putting a frame into the window: the window's own framebuffer
// with our scaler, or an SDL renderer on the GPU.
#pragma once

#include <cstdint>

#include "letterbox.h"
#include "velmora/core/changed_region.h"
#include "velmora/backends/backend.h"

namespace velmora::backends::window {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws frame, scaled to its shape, centred in the window with black bars,
  // and shows it; only the rows of changed may differ from the frame shown
  // before. False when the window could not take it.
  virtual bool show(const Frame& frame, Size shape, core::Rows changed) = 0;
  // What the window shows is gone (exposed, shown again): the next show
  // draws everything.
  virtual void invalidate() {}
  // Where the last picture went, in the window's real pixels.
  virtual Rect picture() const = 0;
  // How many window pixels the last show wrote.
  virtual std::int64_t written() const = 0;
  // Short name for diagnostics and benchmarks ("surface", "renderer opengl").
  virtual const char* name() const = 0;
};

}  // namespace velmora::backends::window
