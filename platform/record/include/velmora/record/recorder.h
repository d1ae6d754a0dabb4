// Writes the frames shown to the file VELMORA_RECORD names: a .png gets the
// last frame, a name with a printf-style number gets every frame as its own
// PNG, a .gif gets an animated GIF and an .mp4 an H.264 video, both with the
// frame times of the clock.
// Every file is written whole or not at all (temporary file, then rename).
#pragma once

#include <memory>
#include <string>

#include "velmora/core/frame.h"

namespace velmora::record {

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Checks that the place can be written (creating missing folders), takes
  // the target's lock for the run and picks the kind from the name. nullptr
  // with a one-line reason in error otherwise: then nothing is left behind.
  static std::unique_ptr<Recorder> open(const std::string& value, std::string& error);
  // The same, encoding on a thread of its own: frame() only copies the
  // frame, so drawing keeps its pace. A failure comes back with a later frame
  // or at finish.
  static std::unique_ptr<Recorder> open_in_background(const std::string& value, std::string& error);
  // Whether this build writes NAME.mp4.
  static bool writes_mp4();

  // A frame was shown at time seconds of the clock. False with a reason
  // when a file could not be written; later frames are still attempted.
  virtual bool frame(const core::Frame& frame, double seconds, std::string& error) = 0;
  // The last frame stayed on the screen until seconds (the run's end): its
  // length in an animation. Without it the last frame lasts a 60th of a second.
  virtual void shown_until(double seconds) { (void)seconds; }
  // Writes what is still pending (the last frame, the GIF). Idempotent.
  virtual bool finish(std::string& error) = 0;
  // Ends at once (second signal): removes temporary files and the lock,
  // writes nothing.
  // Async-signal-safe.
  virtual void abandon() noexcept = 0;
};

// A true-colour PNG of rgb (3 bytes a pixel), written whole or not at all.
bool write_png_rgb(const std::string& path, int width, int height, const unsigned char* rgb,
                   std::string& error);
// An indexed PNG of a frame in its palette, written whole or not at all.
bool write_png_frame(const std::string& path, const core::Frame& frame, std::string& error);

}  // namespace velmora::record
