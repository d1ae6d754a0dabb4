#include <cstdio>
#include <cstdlib>
#include <new>

#include <sprites/visuals.h>

namespace {

// Outline corners are plain 16-bit sums with the centre.
int at(int centre, std::int16_t offset) { return static_cast<std::int16_t>(centre + offset); }

std::int16_t count_points(Point_List* list) {
  if (list->First() == nullptr) return 0;
  int count = 1;
  while (list->Next() != nullptr) ++count;
  return static_cast<std::int16_t>(count);
}

}  // namespace

Vector_Shape::Vector_Shape(int color, int image_radius, const char* shape_name, Point_List* list)
    : Visual(color, image_radius, shape_name), points(list), num_points(0) {
  if (points != nullptr) {
    num_points = count_points(points);
    return;
  }
  points = new (std::nothrow) Point_List;
  if (points == nullptr) {
    std::fprintf(stderr, "Vector_Shape::Vector_Shape()\n");
    std::fprintf(stderr, "      Out of memory error\n");
    std::exit(-1);
  }
}

Vector_Shape::~Vector_Shape() { delete points; }

void Vector_Shape::Appear(Display* d, int x, int y) {
  if (d == nullptr) {
    std::fprintf(stderr, "Vector_Shape::Appear()\n");
    std::fprintf(stderr, "     Called with a NULL Display ptr\n");
    return;
  }
  if (num_points <= 0) return;
  Point* first = points->First();
  if (first == nullptr) return;
  if (num_points == 1) {
    d->Draw_Line(at(x, first->x), at(y, first->y), at(x, first->x), at(y, first->y), draw_color);
    return;
  }
  Point* current = first;
  for (int i = 1; i < num_points; ++i) {
    Point* next = points->Next();
    if (next == nullptr) break;  // fewer points than counted: close what there is
    d->Draw_Line(at(x, current->x), at(y, current->y), at(x, next->x), at(y, next->y),
                 draw_color);
    current = next;
  }
  d->Draw_Line(at(x, current->x), at(y, current->y), at(x, first->x), at(y, first->y),
               draw_color);
}

void Vector_Shape::Vanish(Display* d, int x, int y) {
  const std::int16_t remembered = draw_color;
  draw_color = 0;
  Appear(d, x, y);
  draw_color = remembered;
}

void Vector_Shape::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Vector_Shape: Name = %s, num_points = %d\n", name, num_points);
  std::printf("              Color = %d, radius = %d\n", draw_color, radius);
}
