// The display layer: an abstract drawing surface, the raster display on the
// graphics screen and its wrap-around variant.
#pragma once

#include <cstdint>

// A named rectangle of pixels that images and sprites draw on. A plain
// Display cannot draw: its drawing operations only report that they ran.
class Display {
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

 protected:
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
  // Integer midpoint stepping; every pixel goes through the virtual Plot.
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
  // As Raster_Display's, folding each pixel as Plot does.
  void midpoint1(int major_start, int minor_start, int major_end, int major_step,
                 int minor_step_le, int minor_step_gt, int d, int d_step_le, int d_step_gt,
                 int color) override;
  void midpoint2(int major_start, int minor_start, int major_end, int major_step,
                 int minor_step_le, int minor_step_gt, int d, int d_step_le, int d_step_gt,
                 int color) override;
};
