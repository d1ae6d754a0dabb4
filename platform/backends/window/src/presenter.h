// One way of putting a frame into the window: the window's own framebuffer
// with our scaler, or an SDL renderer on the GPU.
#pragma once

#include "letterbox.h"
#include "velmora/backends/backend.h"

namespace velmora::backends::window {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws frame, scaled to its shape, centred in the window with black bars,
  // and shows it. False when the window could not take it.
  virtual bool show(const Frame& frame, Size shape) = 0;
  // What the window shows is gone (exposed, shown again): the next show
  // draws everything.
  virtual void invalidate() {}
  // Where the last picture went, in the window's real pixels.
  virtual Rect picture() const = 0;
  // Short name for diagnostics and benchmarks ("surface", "renderer opengl").
  virtual const char* name() const = 0;
};

}  // namespace velmora::backends::window
