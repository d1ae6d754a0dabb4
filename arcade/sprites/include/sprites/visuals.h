// Drawable images: Visual, the interface, and Vector_Shape, a closed outline.
#pragma once

#include <cstdint>

#include <displays/displays.h>
#include <sprites/pointlst.h>

class Sprite;

// A named image with a colour and a radius that draws itself on a display at
// a position the caller gives. A plain Visual cannot draw: it only reports.
class Visual {
 public:
  // Keeps a copy of name (an empty one for null).
  Visual(int color, int radius, const char* name);
  virtual ~Visual();
  Visual(const Visual&) = delete;
  Visual& operator=(const Visual&) = delete;

  virtual int color();
  // Sets the drawing colour; nothing is redrawn.
  virtual void color(int c);
  // The Visual's own copy of its name; valid while the Visual lives.
  virtual const char* Name();
  virtual void Appear(Display* d, int x, int y);
  virtual void Vanish(Display* d, int x, int y);
  // Writes the title (unless null) and the fields to the standard output.
  virtual void print(const char* title);

 protected:
  // Sprites size their edge and touching tests by the radius.
  friend class Sprite;

  char* name;
  std::int16_t draw_color;
  std::int16_t radius;
};

// A closed outline through corner points relative to the centre.
class Vector_Shape : public Visual {
 public:
  // Takes ownership of points (the list, never the Points); a null list
  // becomes an empty list of the shape's own.
  Vector_Shape(int color, int radius, const char* name, Point_List* points);
  // Destroys the list; the Points stay with whoever added them.
  ~Vector_Shape() override;

  // Draws the closed outline centred on (x, y) in the drawing colour:
  // n lines for n points, one dot for a single point.
  void Appear(Display* d, int x, int y) override;
  // The same outline in colour 0.
  void Vanish(Display* d, int x, int y) override;
  void print(const char* title) override;

 protected:
  Point_List* points;
  std::int16_t num_points;
};
