/*
 * Carries out the screenshot and recording keys while the program runs. A press first settles any
 * held page, then either saves the picture on the screen as a PNG or starts or ends a recording in
 * the current folder. While a recording runs, each shown frame is passed to its recorder, and the
 * window title follows its state. Failures go to stderr and the program carries on.
 */
#include "picture_keys.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "frames.h"
#include "signals.h"
#include "velmora/core/palette.h"

namespace velmora::platform {
namespace {

void say(const State& s, const std::string& line) {
  if (s.run == Run::program) std::fprintf(stderr, "%s: %s\n", s.program.c_str(), line.c_str());
}

// A writer's failure, told for the key's file rather than VELMORA_RECORD.
std::string key_error(const std::string& error) {
  constexpr std::string_view setting = "VELMORA_RECORD: ";
  // Drops the setting's prefix when it is there: "VELMORA_RECORD: disk full" becomes "recording
  // failed: disk full".
  const std::string_view reason = std::string_view(error).substr(error.starts_with(setting) ? setting.size() : 0);
  return "recording failed: " + std::string(reason);
}

// The page on the screen now: the surface's, else the visual page.
std::optional<backends::Frame> page_shown(const State& s) {
  // In text mode the canvas still exists but its surface is hidden, so there is no page to take.
  if (!s.graphics.canvas || s.graphics.text_mode) return std::nullopt;
  if (auto page = s.surface.backend->shown_page()) return page;
  const core::Mode& mode = s.graphics.canvas->mode();
  return backends::Frame{s.graphics.canvas->page(s.graphics.canvas->visual_page()), mode.width, mode.height,
                         core::default_palette(mode.colors), mode.pixel_aspect};
}

backends::ShownPicture rgb_of(const backends::Frame& frame) {
  backends::ShownPicture picture{frame.width, frame.height, {}};
  picture.rgb.reserve(frame.pixels.size() * 3);
  for (const std::uint8_t pixel : frame.pixels) {
    // A pixel value beyond the palette becomes black instead of reading past the palette's end.
    const core::Rgb c = pixel < frame.palette.size() ? frame.palette[pixel] : core::Rgb{0, 0, 0};
    picture.rgb.insert(picture.rgb.end(), {c.r, c.g, c.b});
  }
  return picture;
}

void take_screenshot(State& s) {
  backends::ShownPicture picture = s.surface.backend->shown_picture();
  // An empty picture means the backend has none to give, so the page is converted through its
  // palette instead.
  if (picture.rgb.empty()) {
    const auto page = page_shown(s);
    if (!page) return;  // nothing on the screen
    picture = rgb_of(*page);
  }
  const std::filesystem::path path = next_picture_path(s.program, ".png", ".");
  // This text stands when no free name is found, since the empty path skips the writer; otherwise
  // the writer supplies its own error.
  std::string error = "every screenshot name is taken";
  if (path.empty() || !record::write_png_rgb(path.string(), picture.width, picture.height, picture.rgb.data(), error))
    say(s, "screenshot not saved: " + error);
}

void retitle(State& s) { s.surface.backend->retitle(surface_title(s)); }

void start_key_recording(State& s) {
  KeyRecording& k = s.key_recording;
  k.failed = false;
  const std::string extension = s.settings.key_recording == KeyRecordingFormat::mp4 ? ".mp4" : ".gif";
  std::string error = "every recording name is taken";
  // A name another run took in the meantime is locked: the next is tried.
  for (int tries = 0; tries < 10 && !k.recorder; ++tries) {
    const std::filesystem::path path = next_picture_path(s.program, extension, ".");
    if (path.empty()) break;
    k.path = path.filename().string();
    k.recorder = record::Recorder::open_in_background(k.path, error);
  }
  k.failed = !k.recorder;
  if (!k.recorder) {
    say(s, "recording not started: " + error);  // the name's refusal names the file
    retitle(s);
    return;
  }
  // The signal side now holds a bare pointer to the recorder, which finish_key_recording must
  // clear before the recorder is destroyed.
  set_key_recorder_to_abandon(k.recorder.get());
  retitle(s);
  // The file starts at the press, with what is on the screen.
  if (const auto page = page_shown(s)) record_key_frame(s, *page, s.surface.backend->now());
}

}  // namespace

std::filesystem::path next_picture_path(const std::string& program, const std::string& extension,
                                        const std::filesystem::path& folder) {
  // Numbers are tried from 0000 upwards: for program demo with demo-0000.png present, the result
  // is demo-0001.png. After 9999 the path is empty, and callers must test for that.
  for (int number = 0; number <= 9999; ++number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%04d", number);
    std::filesystem::path path = folder / (program + digits + extension);
    // Free only when nothing is there, not even a link to nothing.
    struct stat st {};
    // Other errors, such as a folder that may not be searched, count as taken, so an existing file
    // is not mistaken for a free name.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return path;
  }
  return {};
}

std::string surface_title(const State& s) {
  std::string title = s.program + " - Velmora";
  // failed is tested first, because the recorder stays in place after a frame fails and the title
  // should then show the failure.
  if (s.key_recording.failed) title += " - recording failed";
  else if (s.key_recording.recorder) title += " - recording";
  return title;
}

void record_key_frame(State& s, const backends::Frame& frame, double seconds) {
  KeyRecording& k = s.key_recording;
  if (!k.recorder) return;
  std::string error;
  // After the first failure later frames are still offered to the recorder, but nothing more is
  // said.
  if (k.recorder->frame(frame, seconds, error) || k.failed) return;
  k.failed = true;
  say(s, key_error(error));
  retitle(s);
}

void finish_key_recording(State& s) {
  KeyRecording& k = s.key_recording;
  if (!k.recorder) return;
  // Gives the last frame its length, up to now, and so has to come before finish.
  k.recorder->shown_until(s.surface.backend->now());
  std::string error;
  const bool finished = k.recorder->finish(error);
  set_key_recorder_to_abandon(nullptr);
  k.recorder.reset();
  // A failure already told for a frame is not told again here. The title is left to the caller.
  if (!finished && !k.failed) {
    k.failed = true;
    say(s, key_error(error));
  }
}

void take_picture_key(State& s, backends::PictureKey key) {
  // A page shown before the press belongs to what was recording then.
  record_held_page(s);
  switch (key) {
    case backends::PictureKey::screenshot: take_screenshot(s); return;
    case backends::PictureKey::record:
      if (s.key_recording.recorder) {
        finish_key_recording(s);
        retitle(s);
      } else {
        start_key_recording(s);
      }
      return;
  }
}

}  // namespace velmora::platform
