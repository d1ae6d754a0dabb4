/*
 * Updates an object's placement by left multiplication and copies it out.
 */
#include <solids/object3d.h>

#include <solids/vector_operations.h>

void Object3D::Compose(const Matrix4& M) { MultiplyMatrix(M, Matrix, Matrix); }

void Object3D::GetMatrix(Matrix4& M) const { M = Matrix; }
