/*
 * Opens a recorder for a value in three steps: parse the name, prepare its place, then make the
 * recorder of that kind. The result is wrapped in LockedRecorder, which passes the calls on and
 * ties the target's lock to the end of the recording. A failure in the first two steps returns
 * nullptr with the reason in error.
 */
#include "velmora/record/recorder.h"

#include "record_name.h"
#include "record_place.h"
#include "recorders.h"

namespace velmora::record {
namespace {

// A recorder that holds its target's lock until it has finished.
class LockedRecorder final : public Recorder {
 public:
  LockedRecorder(std::unique_ptr<Recorder> recorder, RecordLock lock)
      : recorder_(std::move(recorder)), lock_(std::move(lock)) {}

  bool frame(const core::Frame& frame, double seconds, std::string& error) override {
    return recorder_->frame(frame, seconds, error);
  }
  void shown_until(double seconds) override { recorder_->shown_until(seconds); }
  bool finish(std::string& error) override {
    // The lock is released after the recorder has finished, so no other run can take the target
    // while the last output is written. It is released on failure too.
    const bool finished = recorder_->finish(error);
    lock_.release();
    return finished;
  }
  void abandon() noexcept override {
    // Same order as in finish: the recorder gives up its files while the target is still locked.
    recorder_->abandon();
    lock_.abandon();
  }

 private:
  std::unique_ptr<Recorder> recorder_;
  RecordLock lock_;
};

// Shares the folder with the recorder and moves temp_name out of place, but leaves the lock there
// for the caller.
std::unique_ptr<Recorder> make_recorder(const RecordName& name, RecordPlace& place) {
  switch (name.kind) {
    case RecordKind::last_frame: return make_last_frame_recorder(name, place.folder, std::move(place.temp_name));
    case RecordKind::numbered: return make_numbered_recorder(name, place.folder, std::move(place.temp_name));
    case RecordKind::animation: return make_gif_recorder(name, place.folder, std::move(place.temp_name));
#ifdef VELMORA_HAVE_MP4
    case RecordKind::video: return make_mp4_recorder(name, place.folder, std::move(place.temp_name));
#else
    case RecordKind::video: break;  // refused by its name
#endif
  }
  return nullptr;
}

}  // namespace

bool Recorder::writes_mp4() {
#ifdef VELMORA_HAVE_MP4
  return true;
#else
  return false;
#endif
}

std::unique_ptr<Recorder> Recorder::open(const std::string& value, std::string& error) {
  auto name = parse_record_name(value, error);
  if (!name) return nullptr;
  auto place = prepare_place(*name, error);
  if (!place) return nullptr;
  // The order in which the two arguments are evaluated does not matter: make_recorder does not
  // touch the lock, and std::move alone moves nothing.
  return std::make_unique<LockedRecorder>(make_recorder(*name, *place), std::move(place->lock));
}

}  // namespace velmora::record
