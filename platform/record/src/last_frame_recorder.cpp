/*
 * Keeps a copy of the newest frame and encodes it only when the recording finishes, so a long run
 * costs one stored frame and one PNG file. Each frame replaces the stored one, and finish writes
 * the last one through the temporary file and remembers the outcome.
 */
#include <unistd.h>

#include "png_writer.h"
#include "recorders.h"
#include "stored_frame.h"

namespace velmora::record {
namespace {

class LastFrameRecorder final : public Recorder {
 public:
  LastFrameRecorder(std::string path, std::string temp_path)
      : path_(std::move(path)), temp_path_(std::move(temp_path)) {}

  bool frame(const core::Frame& frame, double, std::string&) override {
    last_.assign(frame);
    have_frame_ = true;
    return true;
  }

  // Later calls repeat the first call's result without writing again; a run without frames
  // succeeds and writes no file.
  bool finish(std::string& error) override {
    if (!finished_) {
      finished_ = true;
      if (have_frame_ && !write_indexed_png(path_, temp_path_, last_.view(), finish_error_))
        finish_error_ = "VELMORA_RECORD: " + finish_error_;
    }
    error = finish_error_;
    return finish_error_.empty();
  }

  void abandon() noexcept override { ::unlink(temp_path_.c_str()); }

 private:
  const std::string path_;
  const std::string temp_path_;
  StoredFrame last_;
  bool have_frame_ = false;
  bool finished_ = false;
  std::string finish_error_;
};

}  // namespace

std::unique_ptr<Recorder> make_last_frame_recorder(const RecordName& name, std::string temp_path) {
  return std::make_unique<LastFrameRecorder>(name.path, std::move(temp_path));
}

}  // namespace velmora::record
