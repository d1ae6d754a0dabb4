// Shows frames through the window's own framebuffer (shared memory on X11):
// our sharp-bilinear scaler writes the pixels, the GPU is not involved. Far
// cheaper than a renderer on a software OpenGL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "picture_updater.h"
#include "presenter.h"
#include "sharp_bilinear.h"

namespace velmora::backends::window {

class SurfacePresenter final : public Presenter {
 public:
  // nullptr when the window has no framebuffer of its own.
  static std::unique_ptr<SurfacePresenter> create(SDL_Window* window);

  bool show(const Frame& frame, Size shape, core::Rows changed) override;
  void invalidate() override { updater_.invalidate(); }
  Rect picture() const override { return picture_; }
  std::int64_t written() const override { return written_; }
  const char* name() const override { return "surface"; }

 private:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  // Black bars and a new place for the picture after the window changed.
  void lay_out(SDL_Surface* surface, Size shape);

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  Size surface_size_{0, 0};
  Size shape_{0, 0};
  Rect picture_{0, 0, 0, 0};
  PictureUpdater updater_;
  std::vector<SDL_Rect> rects_;  // what the last show sent
  std::int64_t written_ = 0;
  SharpBilinear scaler_;                // for framebuffers that are not 32-bit
  std::vector<std::uint32_t> staging_;
};

}  // namespace velmora::backends::window
