#include <algorithm>
#include <cmath>
#include <cstring>
#include <csignal>

#include "velmora/backends/headless.h"

namespace velmora::backends {
namespace {

std::int64_t to_ns(double seconds) { return std::llround(seconds * 1e9); }

// SIGUSR1 stands for the user closing the surface, so that a test can close
// a running program from outside, as a window manager would.
volatile std::sig_atomic_t close_requested = 0;
extern "C" void on_close_request(int) { close_requested = 1; }

bool take_close_request() {
  if (close_requested == 0) return false;
  close_requested = 0;
  return true;
}

}  // namespace

OpenStatus HeadlessBackend::open(const SurfaceRequest& request) {
  request_ = request;
  state_ = State::shown;
  return OpenStatus::ok;
}

void HeadlessBackend::present(const Frame& frame) {
  if (shown_copy_ == ShownCopy::skip) return;
  // The copy keeps the page's offset within 64 bytes: a block copy to an
  // address a few bytes further on in a 4 KiB window runs many times slower.
  const std::size_t size = frame.pixels.size();
  shown_storage_.resize(size + 64);
  const auto source = reinterpret_cast<std::uintptr_t>(frame.pixels.data());
  const auto start = reinterpret_cast<std::uintptr_t>(shown_storage_.data());
  shown_offset_ = static_cast<std::size_t>((source - start) & 63u);
  shown_size_ = size;
  std::memcpy(shown_storage_.data() + shown_offset_, frame.pixels.data(), size);
}

PollStatus HeadlessBackend::poll(KeySink& keys) {
  if (deliver_due(keys) || take_close_request()) close_pending_ = true;
  if (!close_pending_) return PollStatus::ok;
  close_pending_ = false;
  return PollStatus::closed;
}

double HeadlessBackend::now() { return static_cast<double>(clock_ns_) * 1e-9; }

void HeadlessBackend::wait_until(double t, KeySink& keys) {
  clock_ns_ = std::max(clock_ns_, to_ns(t));
  // A close during the wait is told by the next poll, as a window would.
  if (deliver_due(keys)) close_pending_ = true;
}

void HeadlessBackend::hide() {
  if (state_ == State::shown) state_ = State::hidden;
}

void HeadlessBackend::close() { state_ = State::none; }

void HeadlessBackend::press_at(double seconds, core::Key key) {
  schedule({to_ns(seconds), false, key});
}

void HeadlessBackend::close_at(double seconds) { schedule({to_ns(seconds), true, {}}); }

void HeadlessBackend::schedule(Event event) {
  // After every event at the same time, so equal times keep their order.
  const auto later = std::upper_bound(events_.begin(), events_.end(), event.at_ns,
                                      [](std::int64_t t, const Event& e) { return t < e.at_ns; });
  events_.insert(later, event);
}

bool HeadlessBackend::deliver_due(KeySink& keys) {
  bool closed = false;
  while (!events_.empty() && events_.front().at_ns <= clock_ns_) {
    const Event event = events_.front();
    events_.pop_front();
    if (event.close) closed = true;
    else keys.key(event.key);
  }
  return closed;
}

std::unique_ptr<Backend> create_headless_backend() {
  struct sigaction action {};
  action.sa_handler = on_close_request;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  return std::make_unique<HeadlessBackend>();
}

}  // namespace velmora::backends
