// The classic immediate-mode graphics API, as the programs and kits see it.
// Every function is a thin entry point over the core; the core owns the pixels.
#pragma once

#include <cstdint>

// Error codes of graphresult().
enum graphics_errors {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grInvalidMode = -10,
  grError = -11,
};

// Driver numbers: what initgraph writes back after detection.
enum graphics_drivers {
  DETECT = 0,
  CGA = 1,
  EGA = 3,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
};

enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum fill_patterns {
  EMPTY_FILL = 0, SOLID_FILL = 1, LINE_FILL = 2, LTSLASH_FILL = 3, SLASH_FILL = 4, BKSLASH_FILL = 5,
  LTBKSLASH_FILL = 6, HATCH_FILL = 7, XHATCH_FILL = 8, INTERLEAVE_FILL = 9, WIDE_DOT_FILL = 10,
  CLOSE_DOT_FILL = 11, USER_FILL = 12,
};
enum text_justification { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// A built-in driver image. Programs pass the address of one of the six below
// to registerbgidriver; anything else is not a valid driver.
struct DriverImage;
extern const DriverImage CGA_driver;
extern const DriverImage EGAVGA_driver;
extern const DriverImage IBM8514_driver;
extern const DriverImage Herc_driver;
extern const DriverImage ATT_driver;
extern const DriverImage PC3270_driver;

// Makes a built-in driver usable by initgraph. Returns its driver number
// (VGA for EGAVGA_driver), or grInvalidDriver for an image that is not a driver.
int registerbgidriver(const void* image);

// Opens graphics. With *driver == DETECT the adapter is detected and its
// highest-resolution mode chosen; driver and mode are written back.
// On failure graphresult() and *driver give the (negative) error code.
// The path is accepted and ignored: there are no driver files.
void initgraph(int* driver, int* mode, const char* path);
void initgraph(std::int16_t* driver, std::int16_t* mode, const char* path);

// The last error, reset to grOk by reading it.
int graphresult();
// A short text naming an error code.
const char* grapherrormsg(int code);

// Switches the open driver to another of its modes: screen cleared, settings
// reset. A mode the driver does not have sets grInvalidMode and changes nothing.
void setgraphmode(int mode);
int getgraphmode();
// Back to the text screen the program was started from; graphics stays open.
void restorecrtmode();
// Shuts graphics down and releases its memory.
void closegraph();

int getmaxx();
int getmaxy();
int getmaxcolor();

// Page numbers the mode does not have are ignored and set grError.
void setactivepage(int page);
void setvisualpage(int page);

// Fills the active page with colour 0.
void cleardevice();

void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);

void setcolor(int color);
int getcolor();
// style 0..4; pattern is used by style 4 only; thickness 1 or 3.
void setlinestyle(int style, unsigned pattern, int thickness);
// pattern 0..11 (12 needs setfillpattern); colour of the set bits.
void setfillstyle(int pattern, int color);
void setfillpattern(const char* pattern, int color);

void line(int x1, int y1, int x2, int y2);
// n points as x, y pairs; n - 1 segments, not closed.
void drawpoly(int n, const std::int16_t* points);
void drawpoly(int n, const int* points);
// Fills every pixel whose centre is inside (even-odd rule) and the closed
// outline, in the fill style; then draws the outline in the line style.
void fillpoly(int n, const std::int16_t* points);
void fillpoly(int n, const int* points);

void settextjustify(int horizontal, int vertical);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
