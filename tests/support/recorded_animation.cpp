/*
 * Measures how close two pictures are as a peak signal-to-noise ratio in decibels over all three
 * colour channels; pictures of different size score 0.
 */
#include "velmora/test_support/recorded_animation.h"

#include <cmath>

namespace velmora::test_support {

double psnr(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 0;
  double squares = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const RgbPixel p = a.pixels[i], q = b.pixels[i];
    const double dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
    squares += dr * dr + dg * dg + db * db;
  }
  if (squares == 0) return INFINITY;
  const double mean = squares / (3.0 * static_cast<double>(a.pixels.size()));
  // A mean squared error of 65.025 gives 10 * log10(1000) = 30 dB.
  return 10 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace velmora::test_support
