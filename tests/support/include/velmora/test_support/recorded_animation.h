// Recorded animations read back as a viewer shows them: each whole picture,
// when it starts and how long it stays. GIFs through giflib; MP4s through
// libavformat and libavcodec, with each block of 2 x 2 video pixels scaled
// back to the page pixel it stands for.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "velmora/test_support/png_image.h"

namespace velmora::test_support {

struct AnimationFrame {
  RgbImage picture;
  double start = 0;   // seconds from the first frame
  double length = 0;  // seconds
};

// Called for every frame in order; false stops the reading.
using FrameVisitor = std::function<bool(const AnimationFrame& frame)>;

struct AnimationFile {
  int width = 0;  // of the pictures given to the visitor
  int height = 0;
  long frames = 0;
  double duration = 0;  // seconds, as the file gives it
};

// A GIF, each image laid over the screen before; nullopt with a reason in
// error when it cannot be read.
std::optional<AnimationFile> read_gif_animation(const std::string& path, const FrameVisitor& visit,
                                                std::string& error);

struct VideoFile : AnimationFile {
  std::string container;     // e.g. "mov,mp4,m4a,3gp,3g2,mj2"
  std::string codec;         // e.g. "h264"
  std::string pixel_format;  // e.g. "yuv420p"
  std::string profile;       // e.g. "High"
  int video_width = 0;       // of the stream: twice the page's
  int video_height = 0;
  int aspect_num = 1;        // a video pixel's width to its height
  int aspect_den = 1;
  bool limited_range = false;
  bool bt709 = false;
  bool index_first = false;  // the index ("moov") before the pictures ("mdat")
};

// An MP4; nullopt with a reason in error when it cannot be read.
std::optional<VideoFile> read_mp4(const std::string& path, const FrameVisitor& visit, std::string& error);

// The peak signal-to-noise ratio of b against a in dB over all three
// channels; infinity when they are equal, 0 when their sizes differ.
double psnr(const RgbImage& a, const RgbImage& b);

}  // namespace velmora::test_support
