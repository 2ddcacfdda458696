// Procedural low-poly meshes for the looks: boxes, rounded boxes, cylinders, spheres,
// balls (spheres of few faces), capsules, planes and cones. Every mesh fits the unit box centred on
// the origin (−0.5 … 0.5 on each axis; a plane lies at y = 0), so an instance scaled by its look's
// size comes out that size. Round corners and capsule caps would stretch under a non-uniform scale,
// so those two shapes are built for their proportions: MeshKeyFor names one mesh per
// proportion (rounded to a few per cent), and the renderer makes each once.
//
// Triangles turn right-handed about their outward normal in the engine's left-handed space,
// which is clockwise on screen: the GL backend culls with glFrontFace(GL_CW).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Look.h"
#include "platform/Math.h"

namespace sf {

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
    float shade = 1.0f;  // multiplies the look's colour: the tiles of a large floor
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
    size_t TriangleCount() const { return indices.size() / 3; }
};

// One mesh: a shape and, for the shapes built to proportion, the proportion in steps.
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    uint8_t axis = 1;                 // capsules: the long axis (0 x, 1 y, 2 z)
    uint16_t px = 0, py = 0, pz = 0;  // proportions in steps of 1/kProportionSteps; for a
                                      // tiled plane its tiles across x and z
    bool operator==(const MeshKey&) const = default;
    bool operator<(const MeshKey& o) const;
};

inline constexpr int kProportionSteps = 20;  // 5 % steps: a few meshes cover every look

// Floors this large (square world units) are tiled in two shades, so that walking over
// them shows; smaller flat looks (spots, patches) and the ground round the shop stay plain.
inline constexpr float kTiledPlaneArea = 100.0f;
inline constexpr float kUntiledPlaneArea = 2000.0f;  // beyond shop floors: grass, plain
inline constexpr float kFloorTile = 2.0f;            // world units a tile
inline constexpr float kFloorTileShade = 0.94f;      // the darker tiles' shade

// The mesh a look of this shape and size is drawn with.
MeshKey MeshKeyFor(MeshShape shape, const Vector3& size);
// Builds the mesh a key names.
MeshData BuildMesh(const MeshKey& key);
// The shape at unit proportions; what MeshKeyFor gives for a size of (1, 1, 1).
MeshData BuildMesh(MeshShape shape);

// Segment counts; low, since llvmpipe and phones pay per vertex.
inline constexpr int kRoundSegments = 12;  // around cylinders, cones, spheres and capsules
inline constexpr int kSphereRings = 8;     // pole to pole
inline constexpr int kCornerSteps = 3;     // quarter-circle steps of a rounded box's corner
inline constexpr int kBallSegments = 8;    // a ball: under half a sphere's triangles, and still
inline constexpr int kBallRings = 6;       // as wide as its box (a vertex on each axis)

}  // namespace sf
