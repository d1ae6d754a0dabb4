/*
 * Loads a whole GIF with giflib, then paints its images in turn onto one canvas and hands that
 * canvas to the visitor after each. A false from the visitor ends the loop, and the duration then
 * covers only the frames handed over.
 */
#include <gif_lib.h>

#include "velmora/test_support/recorded_animation.h"

namespace velmora::test_support {

std::optional<AnimationFile> read_gif_animation(const std::string& path, const FrameVisitor& visit,
                                                std::string& error) {
  int status = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &status);
  if (gif == nullptr) {
    error = path + ": " + GifErrorString(status);
    return std::nullopt;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    error = path + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &status);
    return std::nullopt;
  }
  AnimationFile file{gif->SWidth, gif->SHeight, gif->ImageCount, 0};
  AnimationFrame frame;
  frame.picture = {gif->SWidth, gif->SHeight, std::vector<RgbPixel>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight)};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* colors = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    // An image without a control extension leaves the block zeroed, so its delay is 0.
    DGifSavedExtensionToGCB(gif, i, &control);
    // Only the image's own rectangle is painted; the pixels around it keep what earlier images
    // left there.
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType c = colors->Colors[image.RasterBits[y * d.Width + x]];
        frame.picture.pixels[static_cast<std::size_t>((d.Top + y) * gif->SWidth + d.Left + x)] = {c.Red, c.Green,
                                                                                                   c.Blue};
      }
    frame.start = file.duration;
    // GIF delays count hundredths of a second: 4 becomes 0.04 s.
    frame.length = control.DelayTime / 100.0;
    file.duration += frame.length;
    if (!visit(frame)) break;
  }
  DGifCloseFile(gif, &status);
  return file;
}

}  // namespace velmora::test_support
