// The display layer: an abstract drawing surface, the raster display on the
// graphics screen and its wrap-around variant.
#pragma once

#include <cstddef>
#include <cstdint>

// What a display was built as. A virtual base is initialised by the most
// derived class alone, so only the kit's own constructors can name their
// class here; a class derived from theirs is `other`, and its Plot and
// midpoint walks then receive every pixel of its lines.
class Display_Build {
 public:
  enum class Kind : std::uint8_t { other, raster, wrap };
  Display_Build() = default;

 protected:
  Kind built_as() const { return built; }

 private:
  friend class Raster_Display;
  friend class Wrap_Raster_Display;
  explicit Display_Build(Kind k) : built(k) {}
  Kind built = Kind::other;
};

// Lines stored straight into the page, for drawing that lies wholly inside
// the box they were asked for (Display::Lines_Inside).
class Page_Lines {
 public:
  Page_Lines() = default;
  Page_Lines(std::uint8_t* page, std::ptrdiff_t row_stride, unsigned mask)
      : pixels(page), stride(row_stride), color_mask(mask) {}
  explicit operator bool() const { return pixels != nullptr; }
  // The pixels Raster_Display::Draw_Line plots; both ends inside the box.
  void Draw_Line(int x1, int y1, int x2, int y2, int color) const;
  // The same pixels, for outlines drawn again and again: branching on the
  // walk's turns, which the branch predictor then learns, costs least.
  void Draw_Edge(int x1, int y1, int x2, int y2, int color) const;

 private:
  std::uint8_t* pixels = nullptr;
  std::ptrdiff_t stride = 0;
  unsigned color_mask = 0;
};

// A named rectangle of pixels that images and sprites draw on. A plain
// Display cannot draw: its drawing operations only report that they ran.
class Display : protected virtual Display_Build {
 public:
  // Keeps a copy of name (an empty one for null); width and height unchecked.
  Display(const char* name, int width, int height);
  virtual ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  virtual int width();
  virtual int height();
  // Number of colours: the largest colour number plus one.
  virtual int colors();
  // Store the new size unchecked and return it.
  virtual int width(int w);
  virtual int height(int h);
  virtual void Clear();
  virtual void Plot(int x, int y, int color);
  // The line from (x1, y1) to (x2, y2), both end points included.
  virtual void Draw_Line(int x1, int y1, int x2, int y2, int color);
  virtual int Reserve(int, int);
  // Writes the title (unless null) and the fields to the standard output.
  virtual void Print(const char* title);

  // On the kit's own displays (not a class derived from one), when every
  // pixel inside the box [left, right] x [top, bottom] would be stored where
  // it is: its lines, straight into the page until the page changes.
  // Otherwise empty, and lines go through Draw_Line.
  Page_Lines Lines_Inside(int left, int top, int right, int bottom);

 protected:
  const Kind kind;  // what this display was built as
  char* name;
  // The fields behind width() and height(); C++ cannot give a data member
  // the name of a member function.
  std::int16_t width_;
  std::int16_t height_;
  std::int16_t max_color;
};

// The Display on the graphics screen. Construction opens graphics (or ends
// the program with status 1); destruction restores text mode and closes it.
class Raster_Display : public Display {
 public:
  // Width or height 0 or less means the whole screen along that axis.
  Raster_Display(const char* name, int width, int height);
  ~Raster_Display() override;

  int colors() override;
  // Accept 0 .. getmaxx() + 1 (getmaxy() + 1); otherwise report and return -1.
  int width(int w) override;
  int height(int h) override;
  using Display::width;
  using Display::height;
  void Clear() override;
  void Plot(int x, int y, int color) override;
  // Integer midpoint stepping. Every pixel goes through the virtual Plot,
  // except on the kit's own displays, where Plot is known.
  void Draw_Line(int x1, int y1, int x2, int y2, int color) override;
  void Print(const char* title) override;

  // Registers the built-in drivers and opens graphics: 0 when open, 1 when not.
  virtual int Open_Graphics();
  // Pages of the opened mode.
  virtual int Find_Pages();
  // Stepping loops of Draw_Line along x (plots (u, v)) and along y (plots
  // (v, u)); the _le steps apply while d <= 0, the _gt steps while d > 0.
  virtual void midpoint1(int major_start, int minor_start, int major_end, int major_step,
                         int minor_step_le, int minor_step_gt, int d, int d_step_le,
                         int d_step_gt, int color);
  virtual void midpoint2(int major_start, int minor_start, int major_end, int major_step,
                         int minor_step_le, int minor_step_gt, int d, int d_step_le,
                         int d_step_gt, int color);
  // Number of pages of the display.
  virtual int screens();

 protected:
  // Writes the lines of Print after the class's own header line.
  void Print_Fields(const char* title, const char* header);

  std::int16_t graph_driver;
  std::int16_t graph_mode;
  std::int16_t graph_error;
  std::int16_t max_color;
  std::int16_t max_screens;
  std::int16_t working_screen;
  std::int16_t displayed_screen;

 private:
  // Draw_Line of the kit's own displays, with their Plot bound statically.
  void Own_Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int color);
};

// A Raster_Display without edges: whatever is plotted beyond one edge
// appears at the opposite one.
class Wrap_Raster_Display : public Raster_Display {
 public:
  Wrap_Raster_Display(const char* name, int width, int height);
  ~Wrap_Raster_Display() override;

  // Folds (x, y) back onto the display; a display of width or height 0
  // draws nothing.
  void Plot(int x, int y, int color) override;
  void Print(const char* title) override;
};
