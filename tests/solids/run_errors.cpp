// Triggers one run-time error of the kit on made-up values, chosen by the
// first argument; the test that starts it checks the status and the message.
#include <cstdio>
#include <cstring>

#include <solids/kit_heap.h>
#include <solids/solids.h>
#include "velmora/graphics.h"
#include "velmora/test_support/screen.h"

namespace {

// Draws a single vertex with HideBack off, so the error comes from projecting it. The vertex at
// 40000 is past the 16-bit limit of 32767, and the one at 3e9 is past the 32-bit limit of
// 2147483647 too.
void DrawVertex(double x, double y, const Matrix4& M) {
  velmora::test_support::open_vga_screen();
  Polygon3D polygon(M, 9);
  polygon.AddVertex(x, y);
  polygon.Draw(IdentityMatrix, true, false);
}

// The whole last row is zero, so each point gets w = 0 whatever its coordinates.
Matrix4 WithoutW() {
  Matrix4 M = IdentityMatrix;
  M[4][4] = 0;
  return M;
}

// Stands for a heap with nothing left. The hooks come as a pair, so Nothing fills the place of the
// release function.
void* NoMemory(std::size_t) { return nullptr; }
void Nothing(void*, std::size_t) {}

struct Trigger {
  const char* name;
  void (*run)();
};

// The lambdas capture nothing, which lets them convert to plain function pointers.
const Trigger triggers[] = {
    {"difference-zero-w", [] {
       Vector4 R;
       Difference({1, 2, 3, 0}, {0, 0, 0, 1}, R);
     }},
    {"projection-zero-w", [] { DrawVertex(1, 1, WithoutW()); }},
    {"depth-key-zero-w", [] {
       Polygon3D part(WithoutW(), 9);
       Solid solid(IdentityMatrix);
       solid.AddPart(part);
       solid.Draw(IdentityMatrix, true, true);
     }},
    {"coordinate-range", [] { DrawVertex(40000, 0, IdentityMatrix); }},
    {"heap-exhausted", [] {
       velmora::solids::set_heap_hooks({NoMemory, Nothing});
       Polygon3D polygon(IdentityMatrix, 9);
       polygon.AddVertex(1, 2);
     }},
    {"transform-overflow", [] {
       // The product 1e400 is beyond the largest double, about 1.8e308.
       Matrix4 M = IdentityMatrix;
       M[1][1] = 1e200;
       Vector4 R;
       TransformVector(M, {1e200, 0, 0, 1}, R);
     }},
    {"multiply-overflow", [] {
       Matrix4 M = IdentityMatrix;
       M[2][2] = 1e300;
       MultiplyMatrix(M, M, M);
     }},
    {"cross-overflow", [] {
       Vector4 R;
       CrossProduct({1e200, 0, 0, 1}, {0, 1e200, 0, 1}, R);
     }},
    {"difference-overflow", [] {
       // Dividing by the tiny w gives 1e600; no w is zero here, so this is an overflow and not a
       // division by zero.
       Vector4 R;
       Difference({1e300, 0, 0, 1e-300}, {0, 0, 0, 1}, R);
     }},
    {"rounding", [] { DrawVertex(3e9, 0, IdentityMatrix); }},
    {"index-range", [] {
       // Valid indices run from 1 to 4.
       Vector4 V;
       int i = 5;
       std::printf("%g\n", V[i]);
     }},
};

}  // namespace

// Status 0 means that the trigger came back without an error. A missing or unknown name gives 2,
// so neither can pass for the expected error number.
int main(int argc, char** argv) {
  for (const Trigger& trigger : triggers) {
    if (argc == 2 && std::strcmp(argv[1], trigger.name) == 0) {
      trigger.run();
      std::puts("no run-time error");
      return 0;
    }
  }
  std::fputs("usage: solids_run_errors CASE\n", stderr);
  return 2;
}
