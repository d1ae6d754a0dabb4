// Shows frames through an SDL renderer: the frame goes into a texture, the
// GPU scales it by a whole number with nearest neighbour into a second
// texture and that one linearly into the window (sharp bilinear on the GPU).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "presenter.h"

namespace velmora::backends::window {

enum class RendererChoice {
  hardware,  // only a renderer on a real GPU (not a software OpenGL)
  any,       // whatever SDL offers (SDL_RENDER_DRIVER names one)
};

// Whether SDL has a renderer on a real GPU here, found out once with a
// hidden window of its own (so the program's window is never made anew).
bool gpu_renderer_available();

class RendererPresenter final : public Presenter {
 public:
  // nullptr when no renderer of that kind can be made for the window.
  static std::unique_ptr<RendererPresenter> create(SDL_Window* window, RendererChoice choice);
  ~RendererPresenter() override;

  bool show(const Frame& frame, Size shape, core::Rows changed) override;
  // The texture is sent whole next time (a renderer may lose it), and the
  // window drawn again.
  void invalidate() override {
    previous_.clear();
    shown_ = false;
  }
  Rect picture() const override { return picture_; }
  // The GPU draws the whole window for any change; nothing for none.
  std::int64_t written() const override { return written_; }
  const char* name() const override { return name_; }

 private:
  RendererPresenter(SDL_Renderer* renderer, const char* name) : renderer_(renderer), name_(name) {}
  // uploaded: whether any of the frame went up.
  bool upload(const Frame& frame, core::Rows changed, bool& uploaded);
  SDL_Texture* prescaled(Size size);

  SDL_Renderer* renderer_;
  const char* name_;
  SDL_Texture* frame_texture_ = nullptr;
  std::vector<std::uint8_t> previous_;  // what the frame texture holds
  std::vector<core::Rgb> palette_;
  std::vector<std::uint32_t> staging_;
  Size frame_size_{0, 0};
  SDL_Texture* prescaled_texture_ = nullptr;
  Size prescaled_size_{0, 0};
  Rect picture_{0, 0, 0, 0};
  std::int64_t written_ = 0;
  bool shown_ = false;  // the window shows shown_picture_ from the texture
  Size shown_output_{0, 0};
  Rect shown_picture_{0, 0, 0, 0};
};

}  // namespace velmora::backends::window
