// Points of outline shapes and the list that holds them.
#pragma once

#include <cstdint>

#include <basics/list.h>

// A corner of an outline, relative to the image's centre (y grows downwards).
struct Point {
  std::int16_t x;
  std::int16_t y;
};

// A Generic_List whose elements are Points; it never frees them.
class Point_List : public Generic_List {
 public:
  int Add_element(Point* p) { return Generic_List::Add_element(p); }
  Point* First() { return static_cast<Point*>(Generic_List::First()); }
  Point* Next() { return static_cast<Point*>(Generic_List::Next()); }
};
