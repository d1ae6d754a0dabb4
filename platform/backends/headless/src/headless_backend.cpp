#include <algorithm>
#include <cmath>

#include "velmora/backends/headless.h"

namespace velmora::backends {
namespace {

std::int64_t to_ns(double seconds) { return std::llround(seconds * 1e9); }

}  // namespace

OpenStatus HeadlessBackend::open(const SurfaceRequest& request) {
  request_ = request;
  state_ = State::shown;
  return OpenStatus::ok;
}

void HeadlessBackend::present(const Frame& frame) {
  if (shown_copy_ == ShownCopy::keep) shown_.assign(frame.pixels.begin(), frame.pixels.end());
}

PollStatus HeadlessBackend::poll(KeySink& keys) {
  if (deliver_due(keys)) close_pending_ = true;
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

std::unique_ptr<Backend> create_headless_backend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace velmora::backends
