// One pass of the lattice (clear the screen, draw the 27 cubes) against the
// floor of the same clear plus a memset of every span the pass fills.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <lattice/scene.h>
#include "velmora/graphics.h"

namespace {

struct Span {
  int y, first, last;
  std::uint8_t color;
};

// A headless screen with the scene, turned a few passes so that side faces
// show. The platform runs as in a program: it keeps no record of the calls.
void OpenScene() {
  static bool open = false;
  if (open) return;
  open = true;
  setenv("VELMORA_VIDEO", "headless", 1);
  setenv("VELMORA_FPS", "0", 1);
  registerbgidriver(&EGAVGA_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  BuildScene();
  for (int pass = 0; pass < 5; ++pass) Pass();
}

struct ScreenCentre {
  int x, y;
};

// The points of a face as Polygon3D.Draw gives them to fillpoly, or none
// when the back-face test skips it.
std::vector<std::int16_t> FacePoints(const Matrix4& above, const Polygon3D& face) {
  Matrix4 T;
  MultiplyMatrix(above, face.Matrix, T);
  const VertexNode* V = face.Vertices;
  Vector4 V1, V2, V3, D1, D2, N;
  TransformVector(T, V->Point.Coordinates, V1);
  TransformVector(T, V->Next->Point.Coordinates, V2);
  TransformVector(T, V->Next->Next->Point.Coordinates, V3);
  Difference(V1, V2, D1);
  Difference(V2, V3, D2);
  CrossProduct(D1, D2, N);
  if (N.Z / N.W >= 0) return {};
  const ScreenCentre centre{getmaxx() / 2, getmaxy() / 2};
  std::vector<std::int16_t> points;
  for (; V != nullptr; V = V->Next) {
    Vector4 Q;
    TransformVector(T, V->Point.Coordinates, Q);
    points.push_back(static_cast<std::int16_t>(centre.x + std::lround(Q.X / Q.W)));
    points.push_back(static_cast<std::int16_t>(centre.y - std::lround(Q.Y / Q.W)));
  }
  points.push_back(points[0]);
  points.push_back(points[1]);
  return points;
}

// The polygons one pass fills: every face of every cube under the view and
// the lattice's turning, in any order (the floor's cost does not depend on it).
std::vector<std::vector<std::int16_t>> PassPolygons() {
  std::vector<std::vector<std::int16_t>> polygons;
  Matrix4 L;
  MultiplyMatrix(ViewMatrix, Lattice.Matrix, L);
  for (const PartNode* C = Lattice.Parts; C != nullptr; C = C->Next) {
    Matrix4 CubeL;
    MultiplyMatrix(L, static_cast<const Solid*>(C->Part)->Matrix, CubeL);
    for (const PartNode* F = Cube.Parts; F != nullptr; F = F->Next) {
      auto points = FacePoints(CubeL, *static_cast<const Polygon3D*>(F->Part));
      if (!points.empty()) polygons.push_back(std::move(points));
    }
  }
  return polygons;
}

// The pixel-centre spans of one closed polygon, even-odd, clipped to the screen.
void AddSpans(const std::vector<std::int16_t>& points, std::uint8_t color, std::vector<Span>& spans) {
  const std::size_t n = points.size() / 2;
  int top = getmaxy(), bottom = 0;
  for (std::size_t i = 0; i < n; ++i) {
    top = std::min<int>(top, points[2 * i + 1]);
    bottom = std::max<int>(bottom, points[2 * i + 1]);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, getmaxy());
  std::vector<double> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double x0 = points[2 * i], y0 = points[2 * i + 1];
      const double x1 = points[2 * i + 2], y1 = points[2 * i + 3];
      if ((y0 <= y && y < y1) || (y1 <= y && y < y0)) crossings.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int first = std::max(static_cast<int>(std::ceil(crossings[k])), 0);
      const int last = std::min(static_cast<int>(std::floor(crossings[k + 1])), getmaxx());
      if (first <= last) spans.push_back({y, first, last, color});
    }
  }
}

void LatticePassMeasure(benchmark::State& state) {
  OpenScene();
  for (auto _ : state) {
    cleardevice();
    Lattice.Draw(ViewMatrix, true, true);
    benchmark::ClobberMemory();
  }
  state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.counters["goal"] = 2.5;
}

void LatticePassFloor(benchmark::State& state) {
  OpenScene();
  std::vector<Span> spans;
  for (const auto& points : PassPolygons()) AddSpans(points, 9, spans);

  const int width = getmaxx() + 1;
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(width * (getmaxy() + 1)));
  for (auto _ : state) {
    cleardevice();
    for (const Span& s : spans) {
      std::memset(screen.data() + s.y * width + s.first, s.color, static_cast<std::size_t>(s.last - s.first + 1));
    }
    benchmark::ClobberMemory();
  }
  state.counters["spans"] = static_cast<double>(spans.size());
  state.counters["polygons"] = static_cast<double>(PassPolygons().size());
}

BENCHMARK(LatticePassMeasure)->Name("lattice_pass/measure")->Unit(benchmark::kMicrosecond);
BENCHMARK(LatticePassFloor)->Name("lattice_pass/floor")->Unit(benchmark::kMicrosecond);

}  // namespace
