// The terminal backend: lays the page out on the terminal's cells (or its
// pixels, with sixel), sends what changed, reads keys from standard input and
// re-fits the picture when the terminal is resized.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_fit.h"
#include "cell_writer.h"
#include "color_codes.h"
#include "velmora/core/coverage_sampler.h"
#include "key_decoder.h"
#include "sixel_writer.h"
#include "velmora/backends/backend.h"

namespace velmora::backends::terminal {

enum class Drawing { cells, sixel };

class TerminalBackend final : public Backend {
 public:
  TerminalBackend();
  OpenStatus open(const SurfaceRequest& request) override;
  void present(const Frame& frame) override;
  std::optional<Frame> shown_page() const override {
    return have_latest_ ? std::optional<Frame>(latest_) : std::nullopt;
  }
  PollStatus poll(KeySink& keys) override;
  double now() override;
  void wait_until(double t, KeySink& keys) override;
  void hide() override;
  void close() override;
  std::string open_failure() const override { return failure_; }
  bool keys_can_arrive() const override { return !gone_; }

 private:
  enum class State { none, shown, hidden };

  void take_terminal();
  Drawing choose_drawing();
  // Reads the terminal's size and lays the picture out again.
  void lay_out(const Frame& frame);
  void draw(const Frame& frame);
  void draw_sixel(const Frame& frame);
  // Bytes waiting on standard input, as keys; false when the terminal is gone.
  bool read_keys(KeySink& keys);
  void send();

  State state_ = State::none;
  SurfaceRequest request_{};
  std::string failure_;
  ColorDepth depth_;
  Drawing drawing_ = Drawing::cells;
  bool drawing_chosen_ = false;
  bool gone_ = false;

  // The layout, and what it was made for.
  bool laid_out_ = false;
  int columns_ = 0, rows_ = 0;
  int page_width_ = 0, page_height_ = 0;
  std::vector<core::Rgb> palette_;
  Area area_{};
  int pixel_width_ = 0, pixel_height_ = 0;  // of a cell, for sixel

  core::CoverageSampler sampler_;
  std::vector<std::uint8_t> picture_;
  CellWriter cells_;
  SixelWriter sixel_;
  std::vector<std::uint8_t> sixel_shown_;  // the page as last sent in sixel
  std::string out_;
  KeyDecoder decoder_;
  std::vector<core::Key> decoded_;

  Frame latest_{};
  bool have_latest_ = false;
};

}  // namespace velmora::backends::terminal
