// The lattice: 27 placed copies of one cube of six coloured faces, turned
// about all three axes and seen in perspective.
#pragma once

#include <cstdint>

#include <lattice/bounded_array.h>
#include <solids/solids.h>

// The square every face is copied from; never drawn.
extern Polygon3D FaceTemplate;
// The six faces of the one cube.
extern BoundedArray<Polygon3D, 1, 6> Faces;
// The cube whose part list all 27 cubes share.
extern Solid Cube;
// Cubes[i][j][k] sits at (69 i, 65 j, 65 k).
extern BoundedArray<BoundedArray<BoundedArray<Solid, -1, 1>, -1, 1>, -1, 1> Cubes;
// The 27 cubes; its matrix carries the turning so far.
extern Solid Lattice;
// The turns applied to the lattice after each picture.
extern Matrix4 TurnZ;
extern Matrix4 TurnY;
extern Matrix4 TurnX;

// Perspective with the eye on +z at 1 / 0.0012.
extern const Matrix4 ViewMatrix;
// Each face's turn from the template's place (z = +30, facing the eye).
extern const BoundedArray<Matrix4, 1, 6> FacePlacements;
extern const BoundedArray<std::uint16_t, 1, 6> FaceColors;

// Builds the faces, the cube, the 27 cubes, the lattice and the three turns.
void BuildScene();
// One pass of the animation: clear, draw the lattice back to front without
// back faces, turn it.
void Pass();
