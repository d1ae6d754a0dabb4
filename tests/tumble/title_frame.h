// Checks of a recorded title frame: the two text lines centred in colour 15
// and nothing else.
#pragma once

#include <string>

#include "velmora/test_support/png_image.h"

// Empty when every set pixel is white and lies in the 8-pixel-high text cell of
// "Velmora" centred on (x, y) or of "by Orrelby" centred on (x, y + 20), and
// both cells have set pixels; otherwise what is wrong.
std::string TitleFrameProblem(const velmora::test_support::RgbImage& image, int x, int y);
