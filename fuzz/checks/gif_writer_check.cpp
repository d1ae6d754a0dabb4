// The GIF recording: frames recorded, then decoded with giflib and laid over
// each other as a viewer does, give back every frame pixel for pixel in its
// own colours, and the frame delays add up to the clock's time.
#include <gif_lib.h>

#include <cmath>
#include <string>
#include <vector>

#include "picture_input.h"
#include "scratch_folder.h"
#include "velmora/fuzz/checks.h"
#include "velmora/record/recorder.h"

namespace velmora::fuzz {
namespace {

constexpr int max_frames = 12;

// A non-empty error means decoding stopped early and the frames may be incomplete. Otherwise
// frames and delays have one entry per image, the delays in hundredths of a second.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::vector<core::Rgb>> frames;  // each as the viewer shows it
  std::vector<int> delays;
  std::string error;
};

// Slurps the whole file, then paints each image over one running screen and keeps a copy after
// each, so pixels an image does not cover carry over from the one before.
Decoded decode(const std::string& path) {
  Decoded out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    out.error = GifErrorString(error);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // Taken before the close, which frees gif.
    out.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  std::vector<core::Rgb> screen(static_cast<std::size_t>(out.width) * out.height);
  for (int i = 0; i < gif->ImageCount && out.error.empty(); ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    // Checked before the image's pixels are written, as the loop below indexes screen by these
    // offsets.
    if (map == nullptr || d.Left < 0 || d.Top < 0 || d.Left + d.Width > out.width || d.Top + d.Height > out.height) {
      out.error = "image " + std::to_string(i) + " has no colours or lies off the screen";
      break;
    }
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        if (index >= map->ColorCount) out.error = "a colour past the map";
        // The remainder keeps the lookup inside the map once a bad index is noted; the outer loop
        // then ends after this image.
        const GifColorType c = map->Colors[index % map->ColorCount];
        screen[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] = {c.Red, c.Green, c.Blue};
      }
    // Zeroed, so an image without a control block counts as delay 0.
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    out.delays.push_back(control.DelayTime);
    out.frames.push_back(screen);
  }
  DGifCloseFile(gif, &error);
  return out;
}

// The frame as the GIF must show it: at the top left of the first frame's
// screen, cut to it, the rest in the frame's colour 0.
std::vector<core::Rgb> expected_screen(const InputFrame& frame, int width, int height) {
  // For a 64 by 40 screen and a 50 by 60 frame, the top 40 rows are copied and columns 50 to 63
  // stay colour 0.
  std::vector<core::Rgb> screen(static_cast<std::size_t>(width) * height, frame.palette[0]);
  for (int y = 0; y < std::min(height, frame.height); ++y)
    for (int x = 0; x < std::min(width, frame.width); ++x)
      screen[static_cast<std::size_t>(y) * width + x] = frame.rgb(x, y);
  return screen;
}

}  // namespace

Finding check_gif_writer(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  std::vector<InputFrame> frames{read_frame(in, 64)};
  // The clock starts anywhere from 0 to about 14 seconds, as only differences between times count
  // below, and moves in 97ths of a second, which rarely fall on whole hundredths.
  std::vector<double> times{in.small_below(100) / 7.0};
  while (!in.empty() && frames.size() < max_frames) {
    frames.push_back(in.small_below(6) == 0 ? read_frame(in, 64) : read_change(in, frames.back()));
    times.push_back(times.back() + in.byte() / 97.0);
  }
  const std::string path = scratch_folder() + "/run.gif";
  std::string error;
  auto recorder = record::Recorder::open(path, error);
  if (!recorder) return "not opened: " + error;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (!recorder->frame(frames[i].frame(), times[i], error)) return "frame " + std::to_string(i) + ": " + error;
  if (!recorder->finish(error)) return "not finished: " + error;

  const Decoded gif = decode(path);
  if (!gif.error.empty()) return "giflib: " + gif.error;
  if (gif.width != frames[0].width || gif.height != frames[0].height) return std::string("the screen is not the first frame's size");
  if (gif.frames.size() != frames.size())
    return std::to_string(gif.frames.size()) + " images for " + std::to_string(frames.size()) + " frames";
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (gif.frames[i] != expected_screen(frames[i], gif.width, gif.height))
      return "frame " + std::to_string(i) + " is shown otherwise";
  long total = 0;
  // The last delay is left out, as no later frame time sets its length.
  for (std::size_t i = 0; i + 1 < gif.delays.size(); ++i) total += gif.delays[i];
  // Rounded once over the whole span, so delays rounded one by one can fail: two steps of 50/97 s
  // make 103.09 hundredths, hence 103, while each alone rounds to 52, adding up to 104.
  const long clock = std::lround((times.back() - times.front()) * 100);
  if (total != clock) return "the delays add up to " + std::to_string(total) + " for " + std::to_string(clock);
  return std::nullopt;
}

}  // namespace velmora::fuzz
