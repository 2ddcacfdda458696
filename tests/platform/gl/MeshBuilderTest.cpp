/*
 * Checks the geometry of generated meshes and the keys that decide which looks share one. A shape
 * and size become a key, the key becomes vertices and indices, and the tests measure those:
 * bounds, normal lengths, winding, enclosed volume and counts. Solid shapes have to fill the box
 * from -0.5 to 0.5 on each axis whatever size they were asked for. Planes have their own tests,
 * since they are flat and may be split into shaded tiles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/MeshBuilder.h"

namespace sf {
namespace {

// Volume by the divergence theorem: right only for a closed mesh whose triangles all turn
// the same (outward) way.
float SignedVolume(const MeshData& m) {
    float v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]].position;
        const Vector3& b = m.vertices[m.indices[i + 1]].position;
        const Vector3& c = m.vertices[m.indices[i + 2]].position;
        // Each triangle forms a tetrahedron with the origin, of signed volume a · (b × c) / 6.
        // Outward triangles add and inward ones subtract, so a mesh turned inside out comes out
        // negative.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// One row of the table below. A triangle count of 0 means that no exact count is checked, and a
// volume of 0 means that just the common lower limit applies.
struct ShapeCase {
    const char* name;
    MeshShape shape;
    Vector3 size;
    size_t vertices, triangles;
    float volume;  // of the unit-box mesh
};

TEST(MeshBuilder, EveryShapeFillsTheUnitBoxIsClosedAndFacesOutward) {
    constexpr float kPi = 3.14159265f;
    // Twelve triangles of 0.5 × 0.5² × sin 30° = 0.0625 each give 0.75, the volume of a cylinder
    // of height 1. The cone holds a third of that, 0.25.
    const float polygon = 0.5f * 12 * std::sin(2 * kPi / 12) * 0.25f;  // 12-gon of radius 0.5
    // The counts follow from the grids. A sphere of 12 segments and 8 rings has 13 × 9 vertices,
    // because the seam column is stored twice. Its 96 cells would make 192 triangles, but the
    // cells at the poles give one instead of two, which takes off 24. The box has 24 vertices,
    // four a face, so that each face keeps its own flat normal.
    const ShapeCase cases[] = {
        {"box", MeshShape::Box, {1, 1, 1}, 24, 12, 1.0f},
        {"cylinder", MeshShape::Cylinder, {1, 1, 1}, 26 + 26, 24 + 24, polygon},
        {"cone", MeshShape::Cone, {1, 1, 1}, 36 + 13, 12 + 12, polygon / 3},
        {"sphere", MeshShape::Sphere, {1, 1, 1}, 13 * 9, 12 * 8 * 2 - 24, 0.48f},
        {"ball", MeshShape::Ball, {1, 1, 1}, 9 * 7, 8 * 6 * 2 - 16, 0.0f},
        {"capsule", MeshShape::Capsule, {0.7f, 1.7f, 0.7f}, 13 * 10, 12 * 9 * 2 - 24, 0.0f},
        {"banana capsule",
         MeshShape::Capsule,
         {0.4f, 0.13f, 0.13f},
         13 * 10,
         12 * 9 * 2 - 24,
         0.0f},
        {"rounded box", MeshShape::RoundedBox, {0.36f, 0.14f, 0.24f}, 16 * 8 + 8, 0, 0.0f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size only chooses the proportions in the key. The mesh itself is still stretched to
        // the unit box, so the bounds below hold for a 0.7 by 1.7 capsule too.
        const MeshData m = BuildMesh(MeshKeyFor(c.shape, c.size));
        EXPECT_EQ(m.vertices.size(), c.vertices);
        if (c.triangles) {
            EXPECT_EQ(m.TriangleCount(), c.triangles);
        }
        Vector3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
        EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
        EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
        EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
        EXPECT_NEAR(lo.z, -0.5f, 1e-4f);
        EXPECT_NEAR(hi.z, 0.5f, 1e-4f);
        // Every shape is convex: each triangle faces away from the centre.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3& a = m.vertices[m.indices[i]].position;
            const Vector3& b = m.vertices[m.indices[i + 1]].position;
            const Vector3& cc = m.vertices[m.indices[i + 2]].position;
            // The cross product is the triangle's normal by its winding, and a + b + cc points
            // from the centre to the triangle's middle. The comparison is strict, so a triangle
            // without area, such as a collapsed one at a pole, fails as well.
            ASSERT_GT(glm::dot(glm::cross(b - a, cc - a), a + b + cc), 0) << "triangle " << i / 3;
        }
        const float volume = SignedVolume(m);
        // The lower limit guards the shapes without an exact volume. For comparison, a true sphere
        // of diameter 1 holds about 0.52 and the faceted one about 0.48.
        EXPECT_GT(volume, 0.2f);
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, 0.03f);
        }
    }
}

TEST(MeshBuilder, APlaneIsOneUpwardQuadAtTheFloor) {
    const MeshData m = BuildMesh(MeshShape::Plane);
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.TriangleCount(), 2u);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, Vector3(0, 1, 0));
    }
    const Vector3 a = m.vertices[m.indices[0]].position, b = m.vertices[m.indices[1]].position,
                  c = m.vertices[m.indices[2]].position;
    // The winding has to agree with the stored normals: seen from above, the first triangle turns
    // so that its face points up.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);
}

TEST(MeshBuilder, AShopFloorIsTiledInTwoShadesAndASpotIsOneQuad) {
    // Tiles are 2 units wide, so 22 by 24 gives 11 by 12 tiles.
    const MeshKey floor = MeshKeyFor(MeshShape::Plane, {22, 0, 24});
    EXPECT_EQ(floor.px, 11);
    EXPECT_EQ(floor.pz, 12);
    const MeshData tiles = BuildMesh(floor);
    EXPECT_EQ(tiles.TriangleCount(), 11u * 12 * 2);
    int dark = 0;
    // Every tile owns four vertices in a row, so one vertex in four stands for its tile. Of the
    // 132 tiles, 66 must be dark.
    for (size_t i = 0; i < tiles.vertices.size(); i += 4) dark += tiles.vertices[i].shade < 1;
    EXPECT_EQ(dark, 11 * 12 / 2);
    EXPECT_EQ(tiles.vertices[0].shade, 1.0f);
    EXPECT_EQ(tiles.vertices[4].shade, kFloorTileShade) << "the next tile along x";
    // A plane this small is not split and stays a single quad of four vertices.
    EXPECT_EQ(BuildMesh(MeshKeyFor(MeshShape::Plane, {2.4f, 0, 1.8f})).vertices.size(), 4u);
}

TEST(MeshBuilder, ShapesThatStretchBadlyGetAMeshPerProportionAndTheRestShareOne) {
    struct Case {
        const char* name;
        MeshShape shape;
        Vector3 a, b;
        bool same;
    };
    // Equal keys mean a shared mesh. The figures have ratios of 0.75 / 1.75 = 0.429 and 0.7 / 1.63
    // = 0.429, close enough to share, while 0.7 / 1.7 = 0.41 and 0.7 / 1.2 = 0.58 are not.
    // Doubling a rounded box keeps its proportions and so its key.
    const Case cases[] = {
        {"boxes of any size", MeshShape::Box, {0.2f, 3, 1}, {2.6f, 1.7f, 0.9f}, true},
        {"spheres of any size", MeshShape::Sphere, {0.32f, 0.32f, 0.32f}, {1, 2, 1}, true},
        {"player and customer figures",
         MeshShape::Capsule,
         {0.75f, 1.75f, 0.75f},
         {0.7f, 1.63f, 0.7f},
         true},
        {"tall and short figures",
         MeshShape::Capsule,
         {0.7f, 1.7f, 0.7f},
         {0.7f, 1.2f, 0.7f},
         false},
        {"a capsule on its side",
         MeshShape::Capsule,
         {0.4f, 0.13f, 0.13f},
         {0.13f, 0.4f, 0.13f},
         false},
        {"rounded boxes of one shape",
         MeshShape::RoundedBox,
         {0.36f, 0.14f, 0.24f},
         {0.72f, 0.28f, 0.48f},
         true},
        {"egg and meat boxes",
         MeshShape::RoundedBox,
         {0.36f, 0.14f, 0.24f},
         {0.34f, 0.16f, 0.28f},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeshKeyFor(c.shape, c.a) == MeshKeyFor(c.shape, c.b), c.same) << c.name;
    // The axis is the index of the longest side: 0.46 along x gives 0, and 1.7 along y gives 1.
    EXPECT_EQ(MeshKeyFor(MeshShape::Capsule, {0.46f, 0.14f, 0.2f}).axis, 0)
        << "a fish lies along x";
    EXPECT_EQ(MeshKeyFor(MeshShape::Capsule, {0.7f, 1.7f, 0.7f}).axis, 1);
}

}  // namespace
}  // namespace sf
