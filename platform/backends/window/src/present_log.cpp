#include "present_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "velmora/core/printable.h"

namespace velmora::backends::window {

namespace {

// The name as given, escaped: it may hold any byte.
void tell_failure(const std::string& path, int error_number) {
  std::fprintf(stderr, "velmora: VELMORA_PRESENT_TIMES: cannot write '%s': %s\n", core::printable(path).c_str(),
               std::strerror(error_number));
}

double seconds(clockid_t clock) {
  timespec at{};
  clock_gettime(clock, &at);
  return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
}

}  // namespace

void PresentLog::open(const std::string& path) {
  if (file_ && path == path_) return;
  close();
  path_ = path;
  // A run that opens graphics again goes on in the same file.
  file_ = std::fopen(path.c_str(), started_ ? "a" : "w");
  started_ = true;
  if (!file_) tell_failure(path, errno);
}

void PresentLog::shown(double seconds_shown, std::int64_t pixels) {
  if (file_)
    std::fprintf(file_, "%.6f %.6f %lld\n", seconds_shown, seconds(CLOCK_PROCESS_CPUTIME_ID),
                 static_cast<long long>(pixels));
}

void PresentLog::close() {
  if (!file_) return;
  if (std::fclose(file_) != 0) tell_failure(path_, errno);
  file_ = nullptr;
}

}  // namespace velmora::backends::window
