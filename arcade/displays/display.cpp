#include <cstdio>
#include <cstring>

#include <displays/displays.h>

namespace {

char* copy_of(const char* text) {
  if (text == nullptr) text = "";
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

void report_base_call(const char* first_line) {
  std::fprintf(stderr, "%s", first_line);
  std::fprintf(stderr, "         routine should only be called in a derived\n");
  std::fprintf(stderr, "         class of the Display class.\n");
}

}  // namespace

Display::Display(const char* display_name, int width, int height)
    : name(copy_of(display_name)),
      width_(static_cast<std::int16_t>(width)),
      height_(static_cast<std::int16_t>(height)),
      max_color(0) {}

Display::~Display() { delete[] name; }

int Display::width() { return width_; }
int Display::height() { return height_; }
int Display::colors() { return max_color + 1; }

int Display::width(int w) {
  width_ = static_cast<std::int16_t>(w);
  return w;
}

int Display::height(int h) {
  height_ = static_cast<std::int16_t>(h);
  return h;
}

void Display::Clear() { report_base_call("Display::Clear() has been called.  The Clear()\n"); }

void Display::Plot(int, int, int) {
  report_base_call("Display::Plot() has been called.  The Plot()\n");
}

void Display::Draw_Line(int, int, int, int, int) {
  report_base_call("Display::Draw_Line() has been called.  This\n");
}

int Display::Reserve(int, int) {
  report_base_call("Display::Reserve() has been called.  This\n");
  return 0;
}

void Display::Print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Display:\n");
  std::printf("   name: %s\n", name);
  std::printf("   width = %d, height = %d\n", width_, height_);
}
