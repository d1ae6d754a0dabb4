#include "solids/solid.h"

#include "real_checks.h"
#include "solids/kit_heap.h"
#include "solids/vector_operations.h"
#include "velmora/runtime.h"

using velmora::solids::divided;
using velmora::solids::give_back;
using velmora::solids::take;

namespace {

// Inserts after every node whose key is less or equal, so equal keys keep
// the order in which they came.
void InsertByKey(DepthNode*& head, Object3D* part, double key) {
  DepthNode** link = &head;
  while (*link != nullptr && (*link)->Key <= key) link = &(*link)->Next;
  *link = take<DepthNode>(part, key, *link);
}

}  // namespace

void Solid::Draw(const Matrix4& M, bool Filled, bool HideBack) const {
  Matrix4 L;
  MultiplyMatrix(M, Matrix, L);

  DepthNode* depths = nullptr;
  for (const PartNode* P = Parts; P != nullptr; P = P->Next) {
    Matrix4 Q;
    P->Part->GetMatrix(Q);
    MultiplyMatrix(L, Q, Q);
    // The depth of the part's origin, after the division by W.
    InsertByKey(depths, P->Part, divided(Q[3][4], Q[4][4]));
  }

  while (depths != nullptr) {
    DepthNode* node = depths;
    depths = node->Next;
    node->Part->Draw(L, Filled, HideBack);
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
