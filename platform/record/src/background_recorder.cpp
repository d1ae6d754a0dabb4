#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "stored_frame.h"
#include "velmora/record/recorder.h"

namespace velmora::record {
namespace {

// Frames waiting for the encoder at most; a drawing thread faster than the
// encoder for longer than this waits for it rather than filling memory.
constexpr std::size_t most_waiting = 120;
constexpr int background_niceness = 10;

struct Shown {
  StoredFrame frame;
  double seconds = 0;
};

// Hands each frame to another recorder on a thread of its own, so that
// encoding never holds up the drawing.
class BackgroundRecorder final : public Recorder {
 public:
  explicit BackgroundRecorder(std::unique_ptr<Recorder> recorder)
      : recorder_(std::move(recorder)), worker_([this] { encode(); }) {}

  ~BackgroundRecorder() override { stop(); }

  bool frame(const core::Frame& frame, double seconds, std::string& error) override {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return waiting_.size() < most_waiting; });
    Shown shown;
    if (!spare_.empty()) {
      shown = std::move(spare_.back());
      spare_.pop_back();
    }
    shown.frame.assign(frame);
    shown.seconds = seconds;
    waiting_.push_back(std::move(shown));
    work_.notify_one();
    // A failure the encoder met since the last frame.
    if (failure_.empty()) return true;
    error = failure_;
    failure_.clear();
    return false;
  }

  void shown_until(double seconds) override {
    stop();
    recorder_->shown_until(seconds);
  }

  bool finish(std::string& error) override {
    stop();
    return recorder_->finish(error);
  }

  void abandon() noexcept override { recorder_->abandon(); }

 private:
  void encode() {
    // Below the drawing thread, and so are the encoder's own threads, which
    // start from this one: a busy machine gives the picture its time first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), background_niceness);
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Shown shown = std::move(waiting_.front());
      waiting_.pop_front();
      room_.notify_one();
      lock.unlock();
      std::string error;
      const bool written = recorder_->frame(shown.frame.view(), shown.seconds, error);
      lock.lock();
      if (!written && failure_.empty()) failure_ = error;
      spare_.push_back(std::move(shown));
    }
  }

  // Encodes what is waiting, then ends the thread.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_one();
    if (worker_.joinable()) worker_.join();
  }

  std::unique_ptr<Recorder> recorder_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable room_;
  std::deque<Shown> waiting_;
  std::vector<Shown> spare_;  // storage of frames encoded, for the next ones
  std::string failure_;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once everything above is there
};

}  // namespace

std::unique_ptr<Recorder> Recorder::open_in_background(const std::string& value, std::string& error) {
  auto recorder = open(value, error);
  if (!recorder) return nullptr;
  return std::make_unique<BackgroundRecorder>(std::move(recorder));
}

}  // namespace velmora::record
