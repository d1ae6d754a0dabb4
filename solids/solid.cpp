#include <solids/solid.h>

#include <cstring>

#include "operation_values.h"
#include "real_checks.h"
#include <solids/kit_heap.h>
#include <solids/polygon3d.h>
#include "velmora/runtime.h"

using velmora::solids::divided;
using velmora::solids::give_back;
using velmora::solids::Product;
using velmora::solids::take;

namespace {

// Inserts after every node whose key is less or equal, so equal keys keep
// the order in which they came.
void InsertByKey(DepthNode*& head, Object3D* part, const Matrix4& part_matrix, const Matrix4& placed) {
  // The depth of the part's origin, after the division by W.
  const double key = divided(placed[3][4], placed[4][4]);
  DepthNode** link = &head;
  while (*link != nullptr && (*link)->Key <= key) link = &(*link)->Next;
  *link = take<DepthNode>(part, key, *link, part_matrix, placed);
}

// Built as Polygon3D or Solid themselves, not as a type derived from them:
// their GetMatrix and Draw are the kit's own.
bool OfKitType(const Object3D& part) { return part.BuiltAs() != KitBuild::KitType::Other; }

// Bit for bit: a zero of the other sign would change the product's bits.
bool SameBits(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

// A polygon or solid of exactly the kit's types whose matrix is unchanged
// since its key was taken draws under the product already formed, which is
// what its own Draw would form again. Any other part draws through its Draw.
void DrawPart(const DepthNode& node, const Matrix4& L, bool Filled, bool HideBack) {
  const Object3D& part = *node.Part;
  if (!OfKitType(part) || !SameBits(part.Matrix, node.PartMatrix)) {
    part.Draw(L, Filled, HideBack);
  } else if (part.BuiltAs() == KitBuild::KitType::Polygon) {
    static_cast<const Polygon3D&>(part).DrawPlaced(node.Placed, Filled, HideBack);
  } else {
    static_cast<const Solid&>(part).DrawPlaced(node.Placed, Filled, HideBack);
  }
}

}  // namespace

void Solid::Draw(const Matrix4& M, bool Filled, bool HideBack) const {
  DrawPlaced(Product(M, Matrix), Filled, HideBack);
}

void Solid::DrawPlaced(const Matrix4& L, bool Filled, bool HideBack) const {
  DepthNode* depths = nullptr;
  for (const PartNode* P = Parts; P != nullptr; P = P->Next) {
    Object3D& part = *P->Part;
    // The kit's own GetMatrix is a copy of Matrix: read it in place.
    if (OfKitType(part)) {
      InsertByKey(depths, &part, part.Matrix, Product(L, part.Matrix));
    } else {
      Matrix4 Q;
      part.GetMatrix(Q);
      InsertByKey(depths, &part, Q, Product(L, Q));
    }
  }

  while (depths != nullptr) {
    DepthNode* node = depths;
    depths = node->Next;
    DrawPart(*node, L, Filled, HideBack);
    give_back(node);
  }
}

void Solid::AddPart(Object3D& P) {
  PartNode** link = &Parts;
  while (*link != nullptr) link = &(*link)->Next;
  *link = take<PartNode>(&P, nullptr);
}

void Solid::ComposeParts(const Matrix4& M) {
  for (PartNode* P = Parts; P != nullptr; P = P->Next) P->Part->Compose(M);
}

void Solid::CopyTo(Solid& Dest) const {
  // Read the source first: Dest may be this solid.
  PartNode* shared = Parts;
  Dest.Init(Matrix);
  Dest.Parts = shared;
}
