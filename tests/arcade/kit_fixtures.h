// Displays and images that record what is drawn on them, for the kit's tests.
#pragma once

#include <string>
#include <vector>

#include <displays/displays.h>
#include <sprites/visuals.h>

struct Line {
  int x1, y1, x2, y2, color;
  friend bool operator==(const Line&, const Line&) = default;
};

// A plain Display of a given size whose Draw_Line records the line.
class LineRecorder : public Display {
 public:
  LineRecorder(int w = 640, int h = 480) : Display("recorder", w, h) {}
  void Draw_Line(int x1, int y1, int x2, int y2, int color) override {
    lines.push_back({x1, y1, x2, y2, color});
  }
  std::vector<Line> lines;
};

// A Visual that logs every Appear and Vanish as "A x,y" or "V x,y" with its tag.
class LoggingVisual : public Visual {
 public:
  LoggingVisual(int size, std::vector<std::string>* log, const char* tag = "")
      : Visual(7, size, tag), log_(log), tag_(tag) {}
  void Appear(Display*, int x, int y) override { note("A", x, y); }
  void Vanish(Display*, int x, int y) override { note("V", x, y); }

 private:
  void note(const char* what, int x, int y) {
    log_->push_back(tag_ + what + " " + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string>* log_;
  std::string tag_;
};
