/*
 * Builds a block of 27 cubes and animates it. One square is copied and turned into six faces, the
 * faces become one cube's parts, and placed copies of that cube become the lattice's parts.
 * BuildScene must run before the first Pass, which then gathers its turns in the lattice's own
 * matrix.
 */
#include <lattice/scene.h>

#include <cmath>

#include "velmora/graphics.h"

Polygon3D FaceTemplate;
BoundedArray<Polygon3D, 1, 6> Faces;
Solid Cube;
BoundedArray<BoundedArray<BoundedArray<Solid, -1, 1>, -1, 1>, -1, 1> Cubes;
Solid Lattice;
Matrix4 TurnZ;
Matrix4 TurnY;
Matrix4 TurnX;

// For a column vector W becomes 1 - 0.0012 z: at z = 30 that is 0.964, so dividing by W stretches
// x = 30 to about 31.1.
const Matrix4 ViewMatrix{{
    {1.0, 0.0, 0.0, 0.0},
    {0.0, 1.0, 0.0, 0.0},
    {0.0, 0.0, 1.0, 0.0},
    {0.0, 0.0, -0.0012, 1.0},
}};

// All six are rotations without mirroring, so the template's vertex order keeps its sense and each
// face runs clockwise seen from outside the cube.
const BoundedArray<Matrix4, 1, 6> FacePlacements{{
    {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},    // z = +30
    {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}},   // y = -30
    {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}},  // z = -30
    {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}},   // y = +30
    {{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}},   // x = +30
    {{{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},   // x = -30
}};

// Light blue, light magenta, blue, dark grey, light grey, magenta.
const BoundedArray<std::uint16_t, 1, 6> FaceColors{{9, 13, 1, 8, 7, 5}};

namespace {

// Quotients of 3.14159 rather than of pi: these are the turns the lattice has.
constexpr double TurnZAngle = 3.14159 / 32;
constexpr double TurnYAngle = 3.14159 / 16;
constexpr double TurnXAngle = 3.14159 / 96;

void BuildFaces() {
  Matrix4 Work = IdentityMatrix;
  Work[3][4] = 30.0;
  FaceTemplate.Init(Work, 12);
  FaceTemplate.AddVertex(30, 30);
  FaceTemplate.AddVertex(30, -30);
  FaceTemplate.AddVertex(-30, -30);
  FaceTemplate.AddVertex(-30, 30);

  Cube.Init(IdentityMatrix);
  for (int i = 1; i <= 6; ++i) {
    FaceTemplate.CopyTo(Faces[i]);
    Faces[i].Compose(FacePlacements[i]);
    Faces[i].SetColor(FaceColors[i]);
    Cube.AddPart(Faces[i]);
  }
}

// k changes fastest, so the part list runs (-1,-1,-1), (-1,-1,0), ...
void BuildLattice() {
  Lattice.Init(IdentityMatrix);
  Matrix4 Work = IdentityMatrix;
  for (int i = -1; i <= 1; ++i) {
    // Column 4 holds the shift. Cubes are 60 wide, so steps of 69 and 65 leave gaps of 9 and 5.
    Work[1][4] = i * 69.0;
    for (int j = -1; j <= 1; ++j) {
      Work[2][4] = j * 65.0;
      for (int k = -1; k <= 1; ++k) {
        Work[3][4] = k * 65.0;
        Cube.CopyTo(Cubes[i][j][k]);
        Cubes[i][j][k].Compose(Work);
        Lattice.AddPart(Cubes[i][j][k]);
      }
    }
  }
}

void BuildTurns() {
  TurnZ = IdentityMatrix;
  TurnZ[1][1] = std::cos(TurnZAngle);
  TurnZ[1][2] = -std::sin(TurnZAngle);
  TurnZ[2][1] = std::sin(TurnZAngle);
  TurnZ[2][2] = std::cos(TurnZAngle);

  TurnY = IdentityMatrix;
  TurnY[1][1] = std::cos(TurnYAngle);
  // With this sign a positive angle carries +x towards +z.
  TurnY[1][3] = -std::sin(TurnYAngle);
  TurnY[3][1] = std::sin(TurnYAngle);
  TurnY[3][3] = std::cos(TurnYAngle);

  TurnX = IdentityMatrix;
  TurnX[2][2] = std::cos(TurnXAngle);
  TurnX[2][3] = -std::sin(TurnXAngle);
  TurnX[3][2] = std::sin(TurnXAngle);
  TurnX[3][3] = std::cos(TurnXAngle);
}

}  // namespace

void BuildScene() {
  BuildFaces();
  BuildLattice();
  BuildTurns();
}

void Pass() {
  cleardevice();
  Lattice.Draw(ViewMatrix, true, true);
  // Rotations do not commute, so another order of these three would give another motion.
  Lattice.Compose(TurnZ);
  Lattice.Compose(TurnY);
  Lattice.Compose(TurnX);
}
