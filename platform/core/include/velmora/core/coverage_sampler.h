// Scales an indexed page to another size (a terminal's cells, a small
// window). Shrinking, each output pixel takes the most common colour other
// than 0 among the page pixels under it, so a line one pixel wide or a lone
// dot stays visible; colour 0 is the background every program erases with.
// Growing, it is nearest-neighbour.
#pragma once

#include <cstdint>
#include <vector>

#include "velmora/core/changed_region.h"

namespace velmora::core {

class CoverageSampler {
 public:
  // Page of page_width x page_height to output of width x height (all > 0).
  void resize(int page_width, int page_height, int width, int height);
  // out holds width * height colour numbers, row by row.
  void sample(const std::uint8_t* page, std::uint8_t* out);
  // Only the output pixels over the page's pixels in part (a changed
  // region, inside the page); the rest of out is left as it is. Gives the
  // output pixels it wrote.
  Rect sample(const std::uint8_t* page, std::uint8_t* out, Rect part);
  // Only the output pixels whose page pixels differ from seen (the page as
  // last sampled, which is then brought up to page); adds the output
  // pixels written to parts, a span of one row each. One pass per band of
  // rows both finds the changes and summarises them.
  void sample_changes(const std::uint8_t* page, std::uint8_t* seen, std::uint8_t* out, std::vector<Rect>& parts);

  int width() const { return static_cast<int>(column_starts_.size()) - 1; }
  int height() const { return static_cast<int>(row_starts_.size()) - 1; }

 private:
  void summarize_columns(const std::uint8_t* page, int left, int right, int y0, int y1);
  void mark_changed_strips(const std::uint8_t* page, const std::uint8_t* seen, int y0, int y1);
  // Output pixel (column, row) from the columns' summaries of its row.
  std::uint8_t box_color(const std::uint8_t* page, int column, int y0, int y1);
  // The most common colour other than 0 in the page's box, the first seen
  // of equals.
  std::uint8_t most_common(const std::uint8_t* page, int x0, int x1, int y0, int y1);

  int page_width_ = 0;
  int page_height_ = 0;
  // Output column i covers page columns column_starts_[i] .. column_ends_[i] - 1.
  std::vector<int> column_starts_, column_ends_;
  std::vector<int> row_starts_, row_ends_;
  std::vector<std::uint16_t> counts_ = std::vector<std::uint16_t>(256);
  std::vector<std::uint8_t> seen_ = std::vector<std::uint8_t>(256);  // colours counted, first seen first
  // Per page column, over the output row being sampled: its pixels ORed,
  // and ANDed leaving out 0.
  std::vector<std::uint8_t> column_any_;
  std::vector<std::uint8_t> column_all_;
  // Per strip of page columns, over the same rows: whether it changed.
  std::vector<std::uint8_t> strip_changed_;
  std::vector<Rect> copies_;  // the page pixels to bring seen up to
};

}  // namespace velmora::core
