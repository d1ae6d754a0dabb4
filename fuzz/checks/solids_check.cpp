// The solid kit's four operations against sums taken in the order they are
// defined in (so the results agree to the last bit), also when the result
// is one of the operands.
#include <string>

#include "solids/vector_operations.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// Finite and far from overflow: the kit stops a run on an overflow, by design.
double real(ByteReader& in) {
  const double whole = in.i16();
  switch (in.small_below(4)) {
    case 0: return whole;
    case 1: return whole / 1024.0;
    case 2: return whole * 16.0;
    default: return static_cast<double>(in.small_below(3)) - 1.0;  // -1, 0, 1
  }
}

Vector4 vector(ByteReader& in) { return {real(in), real(in), real(in), real(in)}; }

Matrix4 matrix(ByteReader& in) {
  Matrix4 m;
  for (int i = 1; i <= 4; ++i) m[i] = vector(in);
  return m;
}

// A W that is not zero, so Difference divides.
Vector4 position(ByteReader& in) {
  Vector4 v = vector(in);
  if (v.W == 0) v.W = 1;
  return v;
}

// Equal values: a zero's sign is no difference here.
bool same(const Vector4& a, const Vector4& b) { return a == b; }
bool same(const Matrix4& a, const Matrix4& b) { return a == b; }

Vector4 transformed(const Matrix4& m, const Vector4& p) {
  Vector4 r;
  for (int i = 1; i <= 4; ++i) {
    r[i] = 0;
    for (int j = 1; j <= 4; ++j) r[i] = r[i] + m[i][j] * p[j];
  }
  return r;
}

Matrix4 product(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      r[i][j] = 0;
      for (int k = 1; k <= 4; ++k) r[i][j] = r[i][j] + a[i][k] * b[k][j];
    }
  return r;
}

}  // namespace

Finding check_solids(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const std::string at = "step " + std::to_string(step) + ": ";
    const bool aliased = in.small_below(2) != 0;
    switch (in.small_below(4)) {
      case 0: {
        const Matrix4 m = matrix(in);
        Vector4 p = vector(in), r;
        const Vector4 expected = transformed(m, p);
        TransformVector(m, p, aliased ? p : r);
        if (!same(aliased ? p : r, expected)) return at + "TransformVector";
        break;
      }
      case 1: {
        Matrix4 a = matrix(in), r;
        const Matrix4 b = matrix(in);
        const Matrix4 expected = product(a, b);
        MultiplyMatrix(a, b, aliased ? a : r);
        if (!same(aliased ? a : r, expected)) return at + "MultiplyMatrix";
        break;
      }
      case 2: {
        Vector4 a = position(in), r;
        const Vector4 b = position(in);
        const Vector4 expected{a.X / a.W - b.X / b.W, a.Y / a.W - b.Y / b.W, a.Z / a.W - b.Z / b.W, 1.0};
        Difference(a, b, aliased ? a : r);
        if (!same(aliased ? a : r, expected)) return at + "Difference";
        break;
      }
      default: {
        Vector4 a = vector(in), r;
        const Vector4 b = vector(in);
        const Vector4 expected{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X, a.W * b.W};
        CrossProduct(a, b, aliased ? a : r);
        if (!same(aliased ? a : r, expected)) return at + "CrossProduct";
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace velmora::fuzz
