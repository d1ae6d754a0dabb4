// VELMORA_PRESENT_TIMES: one line for every frame the window really shows,
// "SECONDS CPU_SECONDS PIXELS" (the monotonic clock, the process's CPU time,
// the window pixels written for it), so the pacing and the cost of a real
// run can be measured from outside.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velmora::backends::window {

class PresentLog {
 public:
  PresentLog() = default;
  PresentLog(const PresentLog&) = delete;
  PresentLog& operator=(const PresentLog&) = delete;
  ~PresentLog() { close(); }

  // Starts the file afresh (the first time in a run); a file that cannot be
  // written is said on stderr and the run goes on.
  void open(const std::string& path);
  // A frame reached the screen at seconds of the monotonic clock.
  void shown(double seconds, std::int64_t pixels);
  void close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool started_ = false;
};

}  // namespace velmora::backends::window
