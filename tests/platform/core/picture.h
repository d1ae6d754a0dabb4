// Small canvases and ASCII-art pictures of their pixels for the core tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/core/canvas.h"
#include "velmora/test_support/picture_check.h"  // EXPECT_PICTURE for these pictures

namespace velmora::core::testing {

// A canvas of any size, 16 colours unless told otherwise.
Canvas make_canvas(int width, int height, int colors = 16, int pages = 1);

// A region of the active page, one line per row: '.' colour 0, '#' colour
// 15, other colours as hex digits (test_support::text_picture_image's form).
std::string picture(const Canvas& canvas, int left, int top, int width, int height);
std::string picture(const Canvas& canvas);

// Rows joined as picture() writes them.
std::string rows(std::initializer_list<std::string_view> lines);

// The non-zero pixels of the active page, in row order.
std::vector<std::pair<int, int>> lit_pixels(const Canvas& canvas);

}  // namespace velmora::core::testing
