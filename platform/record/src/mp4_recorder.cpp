#include <optional>

#include "frame_clock.h"
#include "mp4_stream.h"
#include "recorders.h"
#include "stored_frame.h"

namespace velmora::record {
namespace {

// The last frame has no next one to end it: unless the run says how long it
// stayed, it is shown a 60th of a second.
constexpr std::int64_t last_frame_ticks = Mp4Stream::ticks_per_second / 60;

class Mp4Recorder final : public FolderRecorder {
 public:
  Mp4Recorder(std::shared_ptr<const Folder> folder, std::string name, std::string temp_name)
      : FolderRecorder(std::move(folder), std::move(temp_name)), stream_(*folder_, std::move(name), temp_name_) {}

  bool frame(const core::Frame& frame, double seconds, std::string& error) override {
    if (finished_ || !failure_.empty()) return true;  // a broken stream is reported once, and at finish
    if (!valid_frame(frame)) {
      error = "VELMORA_RECORD: a frame without pixels or colours was left out";
      return false;
    }
    if (!started_) {
      started_ = true;
      clock_.start(seconds);
      if (!stream_.begin(frame.width, frame.height, frame.pixel_aspect, failure_)) return fail(error);
    } else if (!write_pending(clock_.until(seconds))) {
      return fail(error);
    }
    pending_.assign(frame);
    return true;
  }

  void shown_until(double seconds) override { until_ = seconds; }

  bool finish(std::string& error) override {
    if (!finished_) {
      finished_ = true;
      std::int64_t last = until_ ? clock_.until(*until_) : 0;
      if (last == 0) {
        last = last_frame_ticks;
        clock_.add(last);
      }
      if (started_ && failure_.empty() && !(write_pending(last) && stream_.end(failure_)))
        failure_ = "VELMORA_RECORD: " + failure_;
    }
    error = failure_;
    return failure_.empty();
  }

 private:
  // The frame shown before ends after length ticks; one that was on the
  // screen for no time at all is left out, as no one saw it.
  bool write_pending(std::int64_t length) {
    if (length == 0) return true;
    return stream_.put(pending_.view(), clock_.written() - length, length, failure_);
  }

  bool fail(std::string& error) {
    failure_ = "VELMORA_RECORD: " + failure_;
    error = failure_;
    return false;
  }

  Mp4Stream stream_;
  FrameClock clock_{Mp4Stream::ticks_per_second};
  StoredFrame pending_;  // the frame shown last, written when the next one ends it
  std::optional<double> until_;
  bool started_ = false;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Recorder> make_mp4_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                            std::string temp_name) {
  return std::make_unique<Mp4Recorder>(std::move(folder), name.file, std::move(temp_name));
}

}  // namespace velmora::record
