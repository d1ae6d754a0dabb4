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
}

bool SurfacePresenter::show(const Frame& frame, Size shape) {
  // The surface is made anew after every resize of the window.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  bool fresh = surface != surface_ || surface_size_ != Size{surface->w, surface->h} || shape_ != shape;
  if (fresh) lay_out(surface, shape);
  if (picture_.empty()) return true;

  scaler_.resize({frame.width, frame.height}, {picture_.width, picture_.height});
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(picture_.y) * surface->pitch;
  if (surface->format->BytesPerPixel == 4) {
    ColorTable colors = color_table(frame.palette, surface->format);
    scaler_.scale(frame.pixels.data(), colors.data(),
                  reinterpret_cast<std::uint32_t*>(origin) + picture_.x, surface->pitch / 4);
  } else {
    ColorTable colors = argb_table(frame.palette);
    staging_.resize(static_cast<std::size_t>(picture_.width) * picture_.height);
    scaler_.scale(frame.pixels.data(), colors.data(), staging_.data(), picture_.width);
    SDL_ConvertPixels(picture_.width, picture_.height, SDL_PIXELFORMAT_ARGB8888, staging_.data(),
                      picture_.width * 4, surface->format->format,
                      origin + picture_.x * surface->format->BytesPerPixel, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  // After a change the bars are new too; otherwise only the picture changed.
  if (fresh) return SDL_UpdateWindowSurface(window_) == 0;
  SDL_Rect rect{picture_.x, picture_.y, picture_.width, picture_.height};
  return SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

}  // namespace velmora::backends::window
