// The canvas of the open mode and the pointer the drawing calls find it by.
#pragma once

#include <optional>

#include "velmora/core/canvas.h"

namespace velmora::platform {

namespace detail {
// The canvas of the open mode, or null: the drawing calls find it with one
// load and one test.
inline core::Canvas* open_canvas = nullptr;
}  // namespace detail

// The canvas while graphics is open, kept published in detail::open_canvas.
class OpenCanvas {
 public:
  OpenCanvas() = default;
  OpenCanvas(const OpenCanvas&) = delete;
  OpenCanvas& operator=(const OpenCanvas&) = delete;
  ~OpenCanvas() { reset(); }

  // A fresh canvas for the mode; the old one goes first.
  core::Canvas& emplace(const core::Mode& mode) {
    reset();
    detail::open_canvas = &canvas_.emplace(mode);
    return *canvas_;
  }
  void reset() {
    if (!canvas_) return;
    if (detail::open_canvas == &*canvas_) detail::open_canvas = nullptr;
    canvas_.reset();
  }

  bool has_value() const { return canvas_.has_value(); }
  explicit operator bool() const { return has_value(); }
  core::Canvas& operator*() { return *canvas_; }
  const core::Canvas& operator*() const { return *canvas_; }
  core::Canvas* operator->() { return &*canvas_; }
  const core::Canvas* operator->() const { return &*canvas_; }

 private:
  std::optional<core::Canvas> canvas_;
};

}  // namespace velmora::platform
