#include <algorithm>
#include <climits>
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

// Hands the closed outline's lines to line(x1, y1, x2, y2) in drawing order:
// n lines for n points, one dot for a single point.
template <typename Line>
void for_each_line(Point_List* points, int count, int x, int y, Line line) {
  Point* first = points->First();
  if (first == nullptr) return;
  if (count == 1) {
    line(at(x, first->x), at(y, first->y), at(x, first->x), at(y, first->y));
    return;
  }
  Point* current = first;
  for (int i = 1; i < count; ++i) {
    Point* next = points->Next();
    if (next == nullptr) break;  // fewer points than counted: close what there is
    line(at(x, current->x), at(y, current->y), at(x, next->x), at(y, next->y));
    current = next;
  }
  line(at(x, current->x), at(y, current->y), at(x, first->x), at(y, first->y));
}

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void add(int px, int py) {
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
};

struct Corner {
  int x, y;
};

// Outlines of up to this many corners are read from their list once, into
// a local copy: the list is a chain of nodes, slow to walk twice.
constexpr int most_copied = 64;

// The corners placed at (x, y), as for_each_line reads them; their number.
int copy_corners(Point_List* points, int count, int x, int y, Corner* corners) {
  Point* point = points->First();
  int copied = 0;
  while (point != nullptr) {
    corners[copied++] = {at(x, point->x), at(y, point->y)};
    if (copied == count) break;
    point = points->Next();
  }
  return copied;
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
  const int color = draw_color;
  if (num_points > most_copied) {
    for_each_line(points, num_points, x, y, [d, color](int x1, int y1, int x2, int y2) {
      d->Draw_Line(x1, y1, x2, y2, color);
    });
    return;
  }
  Corner corners[most_copied];
  const int count = copy_corners(points, num_points, x, y, corners);
  if (count == 0) return;
  // The closed outline: a line from each corner to the next, one dot for a
  // single corner.
  const auto each_line = [&corners, count](auto line) {
    for (int i = 0; i < count; ++i) {
      const Corner from = corners[i], to = corners[i + 1 == count ? 0 : i + 1];
      line(from.x, from.y, to.x, to.y);
    }
  };
  // On the kit's own displays one check of the outline's box stands for
  // the checks of all its lines. Every corner starts a line.
  Box box;
  for (int i = 0; i < count; ++i) box.add(corners[i].x, corners[i].y);
  if (const Page_Lines page = d->Lines_Inside(box.left, box.top, box.right, box.bottom)) {
    each_line([&page, color](int x1, int y1, int x2, int y2) {
      page.Draw_Edge(x1, y1, x2, y2, color);
    });
    return;
  }
  each_line([d, color](int x1, int y1, int x2, int y2) { d->Draw_Line(x1, y1, x2, y2, color); });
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
