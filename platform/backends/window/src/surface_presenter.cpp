#include "surface_presenter.h"

#include "color_table.h"

namespace velmora::backends::window {

std::unique_ptr<SurfacePresenter> SurfacePresenter::create(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

void SurfacePresenter::lay_out(SDL_Surface* surface, Size shape) {
  surface_ = surface;
  surface_size_ = {surface->w, surface->h};
  shape_ = shape;
  picture_ = letterbox(surface_size_, shape);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  updater_.invalidate();
}

bool SurfacePresenter::show(const Frame& frame, Size shape, core::Rows changed) {
  // The surface is made anew after every resize of the window.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  bool fresh = surface != surface_ || surface_size_ != Size{surface->w, surface->h} || shape_ != shape;
  if (fresh) lay_out(surface, shape);
  if (picture_.empty()) return true;

  const Size target{picture_.width, picture_.height};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(picture_.y) * surface->pitch;
  rects_.clear();
  if (surface->format->BytesPerPixel == 4) {
    // The picture stays in the surface between frames: only what changed is
    // scaled again and sent.
    ColorTable colors = color_table(frame.palette, surface->format);
    for (const Rect& r : updater_.update(frame, colors.data(), target,
                                         reinterpret_cast<std::uint32_t*>(origin) + picture_.x,
                                         surface->pitch / 4, changed))
      rects_.push_back({picture_.x + r.x, picture_.y + r.y, r.width, r.height});
  } else {
    ColorTable colors = argb_table(frame.palette);
    scaler_.resize({frame.width, frame.height}, target);
    staging_.resize(static_cast<std::size_t>(picture_.width) * picture_.height);
    scaler_.scale(frame.pixels.data(), colors.data(), staging_.data(), picture_.width);
    SDL_ConvertPixels(picture_.width, picture_.height, SDL_PIXELFORMAT_ARGB8888, staging_.data(),
                      picture_.width * 4, surface->format->format,
                      origin + picture_.x * surface->format->BytesPerPixel, surface->pitch);
    rects_.push_back({picture_.x, picture_.y, picture_.width, picture_.height});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  written_ = 0;
  for (const SDL_Rect& r : rects_) written_ += static_cast<std::int64_t>(r.w) * r.h;
  // After a change the bars are new too; otherwise only what was scaled.
  bool sent = true;
  if (fresh)
    sent = SDL_UpdateWindowSurface(window_) == 0;
  else if (!rects_.empty())
    sent = SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
  // What did not reach the screen is sent with the next frame, all of it.
  if (!sent) updater_.invalidate();
  return sent;
}

}  // namespace velmora::backends::window
