#include <algorithm>
#include "frame_clock.h"
#include "gif_stream.h"
#include "recorders.h"
#include "stored_frame.h"

namespace velmora::record {
namespace {

// The last frame has no next one to end it: it is shown one 60th of a second, rounded up.
constexpr int last_frame_delay_cs = 2;

// The smallest rectangle holding every pixel where the two screens differ;
// a single pixel when none does (a frame still needs an image).
Rect changed_area(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                  int height) {
  auto row = [&](const std::vector<std::uint8_t>& s, int y) { return s.begin() + static_cast<long>(y) * width; };
  auto row_differs = [&](int y) { return !std::equal(row(before, y), row(before, y) + width, row(after, y)); };
  int top = 0;
  while (top < height && !row_differs(top)) ++top;
  if (top == height) return {0, 0, 1, 1};
  int bottom = height - 1;
  while (!row_differs(bottom)) --bottom;
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < left; ++x)
      if (row(before, y)[x] != row(after, y)[x]) left = x;
    for (int x = width - 1; x > right; --x)
      if (row(before, y)[x] != row(after, y)[x]) right = x;
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

class GifRecorder final : public FolderRecorder {
 public:
  GifRecorder(std::shared_ptr<const Folder> folder, std::string name, std::string temp_name)
      : FolderRecorder(std::move(folder), std::move(temp_name)), stream_(*folder_, std::move(name), temp_name_) {}

  bool frame(const core::Frame& frame, double seconds, std::string& error) override {
    if (finished_ || !failure_.empty()) return true;  // a broken stream is reported once, and at finish
    if (!valid_frame(frame)) {
      error = "VELMORA_RECORD: a frame without pixels or colours was left out";
      return false;
    }
    if (!started_) {
      if (!start(frame, seconds)) return fail(error);
    } else if (!write_pending(delay_until(seconds))) {
      return fail(error);
    }
    take_pending(frame);
    return true;
  }

  bool finish(std::string& error) override {
    if (!finished_) {
      finished_ = true;
      if (started_ && failure_.empty() && !(write_pending(last_frame_delay_cs) && stream_.end(failure_)))
        failure_ = "VELMORA_RECORD: " + failure_;
    }
    error = failure_;
    return failure_.empty();
  }

 private:
  // The first frame fixes the GIF's screen size and global colours.
  bool start(const core::Frame& frame, double seconds) {
    width_ = frame.width;
    height_ = frame.height;
    global_palette_.assign(frame.palette.begin(), frame.palette.end());
    pending_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    written_.assign(pending_.size(), 0);
    delays_.start(seconds);
    started_ = true;
    return stream_.begin(width_, height_, global_palette_, failure_);
  }

  // A frame of another size (a mode switch) is placed at the top left,
  // cut to the screen, the rest in colour 0.
  void take_pending(const core::Frame& frame) {
    int w = std::min(width_, frame.width), h = std::min(height_, frame.height);
    if (w != width_ || h != height_) std::fill(pending_.begin(), pending_.end(), 0);
    for (int y = 0; y < h; ++y) {
      auto source = frame.pixels.begin() + static_cast<long>(y) * frame.width;
      std::copy(source, source + w, pending_.begin() + static_cast<long>(y) * width_);
    }
    pending_palette_.assign(frame.palette.begin(), frame.palette.end());
  }

  // Only what changed since the image before goes into the file, unless the
  // colours changed too.
  bool write_pending(int delay_cs) {
    Rect area = have_written_ && pending_palette_ == written_palette_
                    ? changed_area(written_, pending_, width_, height_)
                    : Rect{0, 0, width_, height_};
    std::span<const core::Rgb> local;
    if (pending_palette_ != global_palette_) local = pending_palette_;
    if (!stream_.put_image(pending_, area, delay_cs, local, failure_)) return false;
    std::swap(written_, pending_);
    std::swap(written_palette_, pending_palette_);
    have_written_ = true;
    return true;
  }

  int delay_until(double seconds) { return static_cast<int>(std::min<std::int64_t>(delays_.until(seconds), 65535)); }

  bool fail(std::string& error) {
    failure_ = "VELMORA_RECORD: " + failure_;
    error = failure_;
    return false;
  }

  GifStream stream_;
  int width_ = 0;
  int height_ = 0;
  std::vector<core::Rgb> global_palette_;
  std::vector<std::uint8_t> pending_;  // the frame shown last, written when the next one ends it
  std::vector<core::Rgb> pending_palette_;
  std::vector<std::uint8_t> written_;  // the screen as the file shows it so far
  std::vector<core::Rgb> written_palette_;
  bool have_written_ = false;
  FrameClock delays_{100};  // GIF delays are whole hundredths of a second
  bool started_ = false;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Recorder> make_gif_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                            std::string temp_name) {
  return std::make_unique<GifRecorder>(std::move(folder), name.file, std::move(temp_name));
}

}  // namespace velmora::record
