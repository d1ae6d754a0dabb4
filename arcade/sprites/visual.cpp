/*
 * Holds the name, colour and radius common to drawable images; Appear and Vanish here only report
 * to standard error, and Vector_Shape overrides them to draw.
 */
#include <cstdio>
#include <cstring>

#include <sprites/visuals.h>

Visual::Visual(int color, int image_radius, const char* visual_name)
    : name(nullptr),
      draw_color(static_cast<std::int16_t>(color)),
      radius(static_cast<std::int16_t>(image_radius)) {
  if (visual_name == nullptr) visual_name = "";
  const std::size_t length = std::strlen(visual_name);
  // A null name has already become an empty string, so the length is defined. The extra byte holds
  // the ending zero, which memcpy copies too.
  name = new char[length + 1];
  std::memcpy(name, visual_name, length + 1);
}

Visual::~Visual() { delete[] name; }

int Visual::color() { return draw_color; }

void Visual::color(int c) { draw_color = static_cast<std::int16_t>(c); }

const char* Visual::Name() { return name; }

void Visual::Appear(Display*, int, int) {
  std::fprintf(stderr, "Visual::Appear() does not make sense.\n");
  std::fprintf(stderr, "        Only call for derived types\n");
}

void Visual::Vanish(Display*, int, int) {
  std::fprintf(stderr, "Visual::Vanish() does not make sense.\n");
  std::fprintf(stderr, "        Only call for derived types\n");
}

void Visual::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Visual: name = %s, color = %d, radius = %d\n", name, draw_color, radius);
}
