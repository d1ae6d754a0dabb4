/*
 * Turns palette frames into ARGB, keeps them in a streaming texture and lets an SDL renderer scale
 * that into the window. show() works out the picture's place, has upload() bring frame_texture_ up
 * to date, and then either returns early or redraws the whole window, going through prescaled()
 * when the scale is not a whole number. previous_, palette_ and frame_size_ describe what the
 * texture holds, the shown_ members what the window holds; the two decide how much work a show can
 * skip.
 */
#include "renderer_presenter.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "picture_updater.h"
#include "color_table.h"

namespace velmora::backends::window {

namespace {

// A software OpenGL (as under Xvfb) costs far more than our own scaler.
bool software_opengl() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned gl_renderer = 0x1F01;
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // No entry point or no renderer string counts as software, so the GPU is taken only when the
  // driver names itself.
  if (!get_string) return true;
  const unsigned char* text = get_string(gl_renderer);
  if (!text) return true;
  std::string name(reinterpret_cast<const char*>(text));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// The renderer's OpenGL context is current right after it was made.
bool on_gpu(const SDL_RendererInfo& info) {
  if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::strcmp(info.name, "software") == 0) return false;
  // The prefix also matches names such as "opengles2". Other accelerated renderers pass without
  // the OpenGL query, which needs a current context.
  return std::strncmp(info.name, "opengl", 6) != 0 || !software_opengl();
}

}  // namespace

bool gpu_renderer_available() {
  static const bool available = [] {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!probe) return false;
    // The temporary presenter dies at the end of this statement, so its renderer is gone before
    // the probe window is destroyed.
    bool gpu = RendererPresenter::create(probe, RendererChoice::hardware) != nullptr;
    SDL_DestroyWindow(probe);
    return gpu;
  }();
  return available;
}

std::unique_ptr<RendererPresenter> RendererPresenter::create(SDL_Window* window,
                                                             RendererChoice choice) {
  Uint32 flags = choice == RendererChoice::hardware ? SDL_RENDERER_ACCELERATED : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      (choice == RendererChoice::hardware && !on_gpu(info))) {
    // No presenter owns the renderer yet, so it has to be freed here.
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::unique_ptr<RendererPresenter>(new RendererPresenter(renderer, info.name));
}

RendererPresenter::~RendererPresenter() {
  // Textures go first: SDL_DestroyRenderer frees the renderer's remaining textures, and destroying
  // them after it would touch freed memory.
  if (prescaled_texture_) SDL_DestroyTexture(prescaled_texture_);
  if (frame_texture_) SDL_DestroyTexture(frame_texture_);
  SDL_DestroyRenderer(renderer_);
}

bool RendererPresenter::upload(const Frame& frame, core::Rows changed, bool& uploaded) {
  Size size{frame.width, frame.height};
  const bool same_palette = palette_.size() == frame.palette.size() &&
                            std::equal(palette_.begin(), palette_.end(), frame.palette.begin());
  // A new palette recolours pixels whose numbers stayed the same, so comparing numbers would miss
  // them. A previous_ emptied by invalidate() or a failed upload fails the size test and also
  // forces the whole frame.
  bool whole = !frame_texture_ || frame_size_ != size || !same_palette ||
               previous_.size() != frame.pixels.size();
  if (!frame_texture_ || frame_size_ != size) {
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    frame_size_ = size;
    if (!frame_texture_) return false;
    SDL_SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
  }
  // The texture keeps the last frame: only the rows and columns that
  // changed go up again.
  std::vector<Rect> parts;
  if (whole)
    parts.push_back({0, 0, size.width, size.height});
  else
    parts = changed_rects(previous_.data(), frame.pixels.data(), size, changed);
  uploaded = !parts.empty();
  ColorTable colors = argb_table(frame.palette);
  for (const Rect& part : parts) {
    // Each part is packed without gaps, so its pitch is its own width: a part 10 wide and 3 high
    // takes 30 entries at 40 bytes a row.
    staging_.resize(static_cast<std::size_t>(part.width) * part.height);
    for (int y = 0; y < part.height; ++y) {
      const std::uint8_t* source = frame.pixels.data() + static_cast<std::ptrdiff_t>(part.y + y) * size.width + part.x;
      std::uint32_t* row = staging_.data() + static_cast<std::ptrdiff_t>(y) * part.width;
      for (int x = 0; x < part.width; ++x) row[x] = colors[source[x]];
    }
    SDL_Rect rect{part.x, part.y, part.width, part.height};
    // Earlier parts may already be in the texture when one fails, so previous_ no longer describes
    // it.
    if (SDL_UpdateTexture(frame_texture_, &rect, staging_.data(), part.width * 4) != 0) {
      previous_.clear();  // the next frame goes up whole
      return false;
    }
  }
  // Recorded only once every part is up, since the next frame is compared with this copy.
  previous_.assign(frame.pixels.begin(), frame.pixels.end());
  palette_.assign(frame.palette.begin(), frame.palette.end());
  return true;
}

SDL_Texture* RendererPresenter::prescaled(Size size) {
  // A failed creation leaves the pointer null, so the next call tries again even at the same size.
  if (prescaled_texture_ && prescaled_size_ == size) return prescaled_texture_;
  if (prescaled_texture_) SDL_DestroyTexture(prescaled_texture_);
  prescaled_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.width, size.height);
  prescaled_size_ = size;
  if (prescaled_texture_) SDL_SetTextureScaleMode(prescaled_texture_, SDL_ScaleModeLinear);
  return prescaled_texture_;
}

bool RendererPresenter::show(const Frame& frame, Size shape, core::Rows changed) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  picture_ = letterbox({width, height}, shape);
  bool uploaded = false;
  if (!upload(frame, changed, uploaded)) return false;
  // The window still shows this very picture: a present would send all of
  // it again for nothing.
  const Size output{width, height};
  // An unchanged frame is not enough: a resized window or a moved picture still needs drawing, and
  // invalidate() clears shown_ to force it.
  if (!uploaded && shown_ && output == shown_output_ && picture_ == shown_picture_) {
    written_ = 0;
    return true;
  }
  written_ = static_cast<std::int64_t>(width) * height;

  // SDL does not promise the back buffer's contents after a present, so bars and picture are drawn
  // anew even for a small change.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!picture_.empty()) {
    // The smallest whole multiple that reaches the picture's size.
    Size whole{std::max(1, (picture_.width + frame.width - 1) / frame.width),
               std::max(1, (picture_.height + frame.height - 1) / frame.height)};
    SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
    SDL_Texture* texture = frame_texture_;
    // A frame 320 wide in a picture 960 wide gives 3 and fits exactly, so one nearest copy is
    // enough. At 1000 wide it gives 4: the frame grows to 1280 and is then shrunk linearly to
    // 1000.
    bool exact = whole.width * frame.width == picture_.width &&
                 whole.height * frame.height == picture_.height;
    // Without render targets, or when the second texture fails, the frame texture is copied
    // straight to the window with nearest neighbour.
    if (!exact && SDL_RenderTargetSupported(renderer_)) {
      if (SDL_Texture* prescale = prescaled({whole.width * frame.width, whole.height * frame.height});
          prescale && SDL_SetRenderTarget(renderer_, prescale) == 0) {
        SDL_RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
        // The window must be the target again before the last copy, which would otherwise draw
        // into the texture it reads.
        SDL_SetRenderTarget(renderer_, nullptr);
        texture = prescale;
      }
    }
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
  shown_ = true;
  shown_output_ = output;
  shown_picture_ = picture_;
  return true;
}

}  // namespace velmora::backends::window
