/*
 * Moves a point by overwriting its coordinates with the matrix product.
 */
#include <solids/point3d.h>

#include <solids/vector_operations.h>

void Point3D::Transform(const Matrix4& M) { TransformVector(M, Coordinates, Coordinates); }
