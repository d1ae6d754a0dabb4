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
#include "drawing_choice.h"
#include "velmora/core/changed_region.h"
#include "velmora/core/coverage_sampler.h"
#include "key_decoder.h"
#include "kitty_writer.h"
#include "reply_reader.h"
#include "sixel_writer.h"
#include "velmora/backends/backend.h"

namespace velmora::backends::terminal {

struct TerminalSize {
  int columns = 80, rows = 24;
  int pixel_width = 0, pixel_height = 0;  // 0: not known
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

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
  // Sixel or the terminal's own pictures: the picture in pixels.
  void draw_pixels(const Frame& frame);
  // Samples the cells (or pixels) over what changed since the page was last
  // sampled, all of them after a new layout (noted in sampled_); false when
  // nothing changed.
  bool sample_changes(const Frame& frame);
  // Bytes waiting on standard input, as keys; false when the terminal is gone.
  bool read_keys(KeySink& keys);
  // The keys decoded so far.
  void give_keys(KeySink& keys);
  // A resize or a return to the foreground since the last look: the
  // picture laid out and drawn again.
  void take_signals();
  // Bytes from standard input: answers are taken out, keys decoded.
  void take_bytes(std::span<const std::uint8_t> bytes);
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
  TerminalSize laid_out_for_{};
  int columns_ = 0, rows_ = 0;
  int page_width_ = 0, page_height_ = 0;
  std::vector<core::Rgb> palette_;
  Area area_{};
  int pixel_width_ = 0, pixel_height_ = 0;  // of a cell, for sixel

  core::CoverageSampler sampler_;
  std::vector<std::uint8_t> picture_;
  std::vector<core::Rect> sampled_;  // the parts of picture_ sampled for this frame
  CellWriter cells_;
  SixelWriter sixel_;
  KittyWriter kitty_;
  std::vector<std::uint8_t> page_sampled_;  // the page as last sampled; empty: none
  std::string out_;
  ReplyReader replies_;
  KeyDecoder decoder_;
  std::vector<core::Key> decoded_;

  Frame latest_{};
  bool have_latest_ = false;
};

}  // namespace velmora::backends::terminal
