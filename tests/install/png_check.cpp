// Checks a recorded picture against rules given on the command line, one
// rule per argument; prints each broken rule and exits 1 if any broke.
//
//   size W H              the picture is W x H
//   fill X0 Y0 X1 Y1 RGB  every pixel of the rectangle has this colour
//   none X0 Y0 X1 Y1 RGB  no pixel of the rectangle has it
//   some X0 Y0 X1 Y1 RGB  at least one pixel of the rectangle has it
//   column-once RGB       every column holds exactly one pixel of it
//   only RGB...           no other colour appears
//
// Colours are six hex digits; rectangles include both corners.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  unsigned long at(int x, int y) const {
    const auto* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
};

bool read_png(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

int count_in(const Picture& p, int x0, int y0, int x1, int y1, unsigned long color) {
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) count += p.at(x, y) == color;
  return count;
}

// Empty when the rule holds, otherwise why not.
std::string check(const Picture& p, const std::string& rule) {
  std::istringstream in(rule);
  std::string kind;
  in >> kind;
  if (kind == "size") {
    int w = 0, h = 0;
    in >> w >> h;
    return p.width == w && p.height == h ? "" : "the picture is " + std::to_string(p.width) + " x " +
                                                    std::to_string(p.height);
  }
  if (kind == "fill" || kind == "none" || kind == "some") {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::string hex;
    in >> x0 >> y0 >> x1 >> y1 >> hex;
    if (x0 < 0 || y0 < 0 || x1 >= p.width || y1 >= p.height || x0 > x1 || y0 > y1) return "not inside the picture";
    const int found = count_in(p, x0, y0, x1, y1, std::stoul(hex, nullptr, 16));
    const int all = (x1 - x0 + 1) * (y1 - y0 + 1);
    if (kind == "fill" && found != all) return std::to_string(all - found) + " pixels differ";
    if (kind == "none" && found != 0) return std::to_string(found) + " pixels have it";
    if (kind == "some" && found == 0) return "no pixel has it";
    return "";
  }
  if (kind == "column-once") {
    std::string hex;
    in >> hex;
    const unsigned long color = std::stoul(hex, nullptr, 16);
    for (int x = 0; x < p.width; ++x) {
      const int found = count_in(p, x, 0, x, p.height - 1, color);
      if (found != 1) return "column " + std::to_string(x) + " has " + std::to_string(found);
    }
    return "";
  }
  if (kind == "only") {
    std::set<unsigned long> allowed;
    for (std::string hex; in >> hex;) allowed.insert(std::stoul(hex, nullptr, 16));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (!allowed.count(p.at(x, y))) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    return "";
  }
  return "unknown rule";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png_check FILE.png RULE...\n");
    return 2;
  }
  Picture picture;
  if (!read_png(argv[1], picture)) {
    std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
    return 2;
  }
  int broken = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string why = check(picture, argv[i]);
    if (why.empty()) continue;
    std::fprintf(stderr, "png_check: %s: '%s': %s\n", argv[1], argv[i], why.c_str());
    ++broken;
  }
  return broken == 0 ? 0 : 1;
}
