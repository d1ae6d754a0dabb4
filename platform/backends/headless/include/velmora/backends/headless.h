// The headless backend: shows nothing and keeps a virtual clock that a wait
// advances at once, so runs are fast and the same every time. The only keys
// are those a test schedules; SIGUSR1 closes the surface as a user would.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "velmora/backends/backend.h"

namespace velmora::backends {

class HeadlessBackend final : public Backend {
 public:
  OpenStatus open(const SurfaceRequest& request) override;
  void present(const Frame& frame) override;
  PollStatus poll(KeySink& keys) override;
  double now() override;
  // Jumps the clock to t (when later) and hands over the keys pressed by then.
  void wait_until(double t, KeySink& keys) override;
  void hide() override;
  void close() override;
  // Only scheduled events can still come.
  bool keys_can_arrive() const override { return !events_.empty(); }

  // A key is pressed when the clock reaches seconds (at once when it already has).
  void press_at(double seconds, core::Key key);
  // The user closes the surface when the clock reaches seconds.
  void close_at(double seconds);

  enum class ShownCopy { skip, keep };
  // keep: every present copies the page, for shown_pixels(); skip is cheaper.
  void set_shown_copy(ShownCopy copy) { shown_copy_ = copy; }
  // The pixels of the last frame presented (with ShownCopy::keep), row by row.
  std::span<const std::uint8_t> shown_pixels() const {
    return std::span<const std::uint8_t>(shown_storage_).subspan(shown_offset_, shown_size_);
  }

  // The clock in nanoseconds; exact, unlike now().
  std::int64_t clock_ns() const { return clock_ns_; }
  // The last surface asked for; empty title before the first open.
  const SurfaceRequest& request() const { return request_; }
  // Open and not hidden.
  bool surface_shown() const { return state_ == State::shown; }

 private:
  enum class State { none, shown, hidden };
  struct Event {
    std::int64_t at_ns;
    bool close;
    core::Key key;
  };

  void schedule(Event event);
  // Hands over the keys due by now; true when a close was due among them.
  bool deliver_due(KeySink& keys);

  std::int64_t clock_ns_ = 0;
  std::deque<Event> events_;  // in time order
  bool close_pending_ = false;
  SurfaceRequest request_{};
  State state_ = State::none;
  ShownCopy shown_copy_ = ShownCopy::skip;
  std::vector<std::uint8_t> shown_storage_;
  std::size_t shown_offset_ = 0;
  std::size_t shown_size_ = 0;
};

std::unique_ptr<Backend> create_headless_backend();

}  // namespace velmora::backends
