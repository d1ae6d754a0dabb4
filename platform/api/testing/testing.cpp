/*
 * Runs the platform inside a test: reset() ends the old run, builds a State around a headless
 * backend from the options and installs it. The state owns that backend; a bare pointer kept here
 * lets the clock, timed keys and surface be driven and read, while the key buffer and the canvas
 * are reached through state(). Call reset() first: until then headless() throws, whereas state()
 * would start a run from the environment.
 */
#include "velmora/testing.h"

#include <stdexcept>

#include "state.h"
#include "velmora/backends/headless.h"

namespace velmora::testing {
namespace {

using platform::state;

// The backend reset() made; the state owns it.
backends::HeadlessBackend* current_headless = nullptr;
// Lives outside State, so replacing the state does not empty it; reset() clears it.
std::vector<PolyCall> recorded_poly_calls;

backends::HeadlessBackend& headless() {
  if (current_headless == nullptr) throw std::logic_error("velmora::testing: reset() was not called");
  return *current_headless;
}

void record_poly_call(bool filled, std::span<const core::Point16> points) {
  std::vector<std::int16_t> flat;
  flat.reserve(2 * points.size());
  for (const auto& p : points) flat.insert(flat.end(), {p.x, p.y});
  recorded_poly_calls.push_back({filled, std::move(flat)});
}

}  // namespace

void reset(const Options& options) {
  // Looked up before anything is torn down: an unknown adapter leaves the old run going, while a
  // refused record name is found only after that run is gone.
  const auto adapter = platform::adapter_driver(options.adapter);
  if (!adapter) throw std::invalid_argument("unknown adapter '" + options.adapter + "'");
  // The old run ends first, so a recording of the same name is complete.
  platform::replace_state(nullptr);
  // Its backend died with the old state; should the recorder fail below, headless() then throws
  // instead of using a freed object.
  current_headless = nullptr;
  recorded_poly_calls.clear();

  platform::Settings settings;
  settings.video = "headless";
  settings.adapter = *adapter;
  settings.fps = options.fps;
  settings.frames = options.frames;
  settings.seed = options.seed;
  std::unique_ptr<record::Recorder> recorder;
  if (!options.record.empty()) {
    settings.record = options.record;
    std::string error;
    recorder = record::Recorder::open(options.record, error);
    if (!recorder) throw std::runtime_error(error);
  }
  auto backend = std::make_unique<backends::HeadlessBackend>();
  backend->set_shown_copy(options.copy_shown ? backends::HeadlessBackend::ShownCopy::keep
                                             : backends::HeadlessBackend::ShownCopy::skip);
  // Taken before the move: ownership passes to the state, but the object stays at this address.
  backends::HeadlessBackend* made = backend.get();
  auto next = std::make_unique<platform::State>(std::move(settings), std::move(backend),
                                                std::move(recorder), options.program,
                                                platform::Run::test);
  if (options.record_poly_calls) next->polygons.observer = record_poly_call;
  platform::replace_state(std::move(next));
  current_headless = made;
}

// The state stays in place, marked ended, so the next reset() does not end it twice.
void finish_run() { platform::end_run(state()); }

void refuse_registration(int driver) {
  // Refusals are kept per image, so driver numbers with the same image share one; a negative image
  // is ignored.
  const int image = platform::image_serving(driver);
  if (image >= 0) state().drivers.refused[static_cast<std::size_t>(image)] = true;
}

void press_key(int code) { state().keys.push({static_cast<std::uint8_t>(code), 0}); }

void press_extended_key(int code) { state().keys.push({0, static_cast<std::uint8_t>(code)}); }

void press_key_at(std::int64_t ms, int code) {
  headless().press_at(static_cast<double>(ms) / 1000.0, {static_cast<std::uint8_t>(code), 0});
}

void simulate_close() { headless().close_at(headless().now()); }

int keys_waiting() { return state().keys.size(); }

long frames_shown() { return state().pacing.frames_shown; }

void advance_clock(std::int64_t ms) {
  headless().wait_until(headless().now() + static_cast<double>(ms) / 1000.0, state());
}

// Rounds to the nearest millisecond: 1,499,999 ns gives 1 and 1,500,000 ns gives 2.
std::int64_t clock_ms() { return (headless().clock_ns() + 500'000) / 1'000'000; }

std::vector<std::uint8_t> page_pixels(int page) {
  std::vector<std::uint8_t> copy;
  if (const auto& canvas = state().graphics.canvas) {
    const auto pixels = canvas->page(page);
    copy.assign(pixels.begin(), pixels.end());
  }
  return copy;
}

std::vector<std::uint8_t> shown_pixels() {
  const auto pixels = headless().shown_pixels();
  return {pixels.begin(), pixels.end()};
}

int active_page() {
  const auto& canvas = state().graphics.canvas;
  // 0 also stands for no open graphics, so it does not prove that page 0 is active.
  return canvas ? canvas->active_page() : 0;
}

int visual_page() {
  const auto& canvas = state().graphics.canvas;
  return canvas ? canvas->visual_page() : 0;
}

LineSettings line_settings() {
  const auto& canvas = state().graphics.canvas;
  if (!canvas) return {};
  const auto& settings = canvas->settings();
  return {static_cast<int>(settings.line_style), settings.line_pattern, settings.thickness};
}

FillSettings fill_settings() {
  const auto& canvas = state().graphics.canvas;
  if (!canvas) return {};
  return {static_cast<int>(canvas->settings().fill_style), canvas->settings().fill_color};
}

bool graphics_open() { return state().graphics.canvas.has_value(); }

std::string surface_title() { return headless().request().title; }

bool surface_shown() { return headless().surface_shown(); }

const std::vector<PolyCall>& poly_calls() { return recorded_poly_calls; }

}  // namespace velmora::testing
