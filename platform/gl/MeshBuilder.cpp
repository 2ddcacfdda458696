/*
 * Turns a shape and a size into triangles in two stages: MeshKeyFor reduces the size to a small
 * comparable key, and BuildMesh makes the mesh from that key alone, so looks with equal keys can
 * share one mesh. The shape functions append vertices through AddVertex and join the returned
 * indices with AddTriangle or AddQuad; the vertices must come first, since the winding is read
 * from their normals. Spheres, capsules and rounded boxes all go through AddGrid and differ in the
 * rows, columns and finishing step they hand it.
 */
#include "platform/gl/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sf {

namespace {

constexpr float kPi = 3.14159265f;

// Rounds a proportion to whole steps but not down to 0, which would stand for a side of no length:
// 0.52 gives 10.4 and so 10, while 0.01 gives 0.2 and is raised to 1.
uint16_t Steps(float fraction) {
    return static_cast<uint16_t>(std::max(1.0f, std::round(fraction * kProportionSteps)));
}

// Indices are 16 bits wide, so a mesh may hold at most 65536 vertices; past that the cast would
// wrap to an earlier one. Normals may come in at any length, which the cone and the grid's
// finishing steps rely on.
uint16_t AddVertex(MeshData& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back({p, Normalized(n), uv});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Adds a triangle turned right-handed about its vertices' mean normal; drops slivers of no
// area (the rows at a pole, the seams of a rounded box's flat faces).
void AddTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex& va = m.vertices[a];
    const MeshVertex& vb = m.vertices[b];
    const MeshVertex& vc = m.vertices[c];
    const Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The limit is above zero because the cosine of a quarter turn in floats is about 4e-8, not 0,
    // which leaves the pole triangles a tiny area.
    if (SqrMagnitude(face) < 1e-14f) return;
    // Swapping two corners reverses the winding, so callers may pass corners in either direction
    // as long as the normals point outward.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline from a to d, because the split runs along a–c. Where one
// half has no area, as at a pole, the other is still added.
void AddQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// One flat face of the unit box: outward normal n, the picture's up u (right comes from
// them, as a viewer outside sees it).
void AddBoxFace(MeshData& m, const Vector3& n, const Vector3& up) {
    // For n = (0, 0, -1) and up = y this gives (1, 0, 0), so u grows to the right for a viewer in
    // front of that face.
    const Vector3 right = glm::cross(up, -n);
    const Vector3 c = n * 0.5f;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint16_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = AddVertex(m, c + right * (uvs[i].x - 0.5f) + up * (uvs[i].y - 0.5f), n, uvs[i]);
    AddQuad(m, v[0], v[1], v[2], v[3]);
}

// The faces share no vertices, 24 in total, so that a corner can carry three flat normals. Top and
// bottom take z as their up, since y is parallel to their normals and would give a zero right
// vector.
MeshData Box() {
    MeshData m;
    const Vector3 y(0, 1, 0), z(0, 0, 1);
    AddBoxFace(m, {0, 0, -1}, y);
    AddBoxFace(m, {0, 0, 1}, y);
    AddBoxFace(m, {-1, 0, 0}, y);
    AddBoxFace(m, {1, 0, 0}, y);
    AddBoxFace(m, {0, 1, 0}, z);
    AddBoxFace(m, {0, -1, 0}, -z);
    return m;
}

// A plane of tilesX × tilesZ tiles, every other one a shade darker.
MeshData TiledPlane(int tilesX, int tilesZ) {
    MeshData m;
    const float w = 1.0f / static_cast<float>(tilesX), d = 1.0f / static_cast<float>(tilesZ);
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            const float x0 = -0.5f + w * static_cast<float>(x),
                        z0 = -0.5f + d * static_cast<float>(z);
            const float shade = (x + z) % 2 ? kFloorTileShade : 1.0f;
            // Tiles get vertices of their own, as shared ones would blend the two shades across
            // the borders. The key's limit of 64 × 64 tiles makes 16384 vertices, which 16-bit
            // indices can still reach.
            uint16_t v[4];
            const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                const Vector3 p(x0 + corners[k].x * w, 0, z0 + corners[k].y * d);
                // Picture coordinates follow the position on the whole plane, so an image spans
                // the floor once instead of restarting on each tile.
                v[k] = AddVertex(m, p, {0, 1, 0}, {p.x + 0.5f, p.z + 0.5f});
                m.vertices[v[k]].shade = shade;
            }
            AddQuad(m, v[0], v[1], v[2], v[3]);
        }
    return m;
}

MeshData Plane() {
    MeshData m;
    const uint16_t a = AddVertex(m, {-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0});
    const uint16_t b = AddVertex(m, {0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0});
    const uint16_t c = AddVertex(m, {0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1});
    const uint16_t d = AddVertex(m, {-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1});
    AddQuad(m, a, b, c, d);
    return m;
}

Vector3 Around(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

// A flat disc of radius 0.5 at height y facing up or down.
void AddCap(MeshData& m, float y, float facing) {
    const Vector3 n(0, facing, 0);
    const uint16_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int i = 0; i < kRoundSegments; ++i) {
        const Vector3 d = Around(2 * kPi * static_cast<float>(i) / kRoundSegments);
        AddVertex(m, Vector3(0, y, 0) + d * 0.5f, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    // The remainder closes the fan: with 12 segments, i = 11 joins rim vertices 11 and 0.
    // AddTriangle turns it the right way for either facing.
    for (int i = 0; i < kRoundSegments; ++i)
        AddTriangle(m, centre, static_cast<uint16_t>(first + i),
                    static_cast<uint16_t>(first + (i + 1) % kRoundSegments));
}

MeshData Cylinder() {
    MeshData m;
    // One column more than there are segments: the last lies on the first but has u = 1 instead of
    // 0. With a shared column the picture would run backwards across the final segment.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float u = static_cast<float>(i) / kRoundSegments;
        const Vector3 d = Around(2 * kPi * u);
        AddVertex(m, d * 0.5f + Vector3(0, -0.5f, 0), d, {u, 0});
        AddVertex(m, d * 0.5f + Vector3(0, 0.5f, 0), d, {u, 1});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        // Columns were added as bottom and top pairs, so column i starts at 2i; for i = 3 the quad
        // is 6, 8, 9, 7.
        const auto b = static_cast<uint16_t>(2 * i);
        AddQuad(m, b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3),
                static_cast<uint16_t>(b + 1));
    }
    AddCap(m, 0.5f, 1);
    AddCap(m, -0.5f, -1);
    return m;
}

MeshData Cone() {
    MeshData m;
    // Side normals of a cone of radius 0.5 and height 1 lean up by atan(0.5).
    for (int i = 0; i < kRoundSegments; ++i) {
        const float u0 = static_cast<float>(i) / kRoundSegments;
        const float u1 = static_cast<float>(i + 1) / kRoundSegments;
        const float um = (u0 + u1) * 0.5f;
        const Vector3 d0 = Around(2 * kPi * u0), d1 = Around(2 * kPi * u1),
                      dm = Around(2 * kPi * um);
        const uint16_t a =
            AddVertex(m, d0 * 0.5f + Vector3(0, -0.5f, 0), d0 + Vector3(0, 0.5f, 0), {u0, 0});
        const uint16_t b =
            AddVertex(m, d1 * 0.5f + Vector3(0, -0.5f, 0), d1 + Vector3(0, 0.5f, 0), {u1, 0});
        // The tip has no single normal, so each segment has its own apex vertex that faces the
        // segment's middle.
        const uint16_t apex = AddVertex(m, {0, 0.5f, 0}, dm + Vector3(0, 0.5f, 0), {um, 1});
        AddTriangle(m, a, b, apex);
    }
    AddCap(m, -0.5f, -1);
    return m;
}

// A grid over the sphere's directions whose vertices sit at a direction's point on a sphere
// of radius r plus an offset that depends on the cell (which quarter, which half). Equal
// offsets everywhere give a sphere; the offsets of a rounded box's corners or a capsule's
// halves open the seams between them into flat faces and straight sides.
struct GridColumn {
    float angle;   // around y, radians
    Vector3 side;  // the offset's x and z
};
struct GridRow {
    float angle;   // up from the equator, radians
    float height;  // the offset's y
};

// Adds the vertices row by row, then joins neighbours into quads. `finish` may change the point
// and the normal before they are stored. With `wrap` the last column is joined back to the first;
// without it the caller closes the surface by repeating the first direction as a last column.
template <typename Finish>
void AddGrid(MeshData& m, const std::vector<GridColumn>& cols, const std::vector<GridRow>& rows,
             float r, bool wrap, Finish finish) {
    const auto first = static_cast<uint16_t>(m.vertices.size());
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < cols.size(); ++i) {
            const GridRow& row = rows[j];
            const GridColumn& col = cols[i];
            const Vector3 n(std::cos(row.angle) * std::cos(col.angle), std::sin(row.angle),
                            std::cos(row.angle) * std::sin(col.angle));
            const Vector3 p = col.side + Vector3(0, row.height, 0) + n * r;
            const Vector2 uv(col.angle / (2 * kPi), row.angle / kPi + 0.5f);
            Vector3 fp = p, fn = n;
            finish(fp, fn);
            AddVertex(m, fp, fn, uv);
        }
    const size_t w = cols.size();
    const size_t across = wrap ? w : w - 1;
    for (size_t j = 0; j + 1 < rows.size(); ++j)
        for (size_t i = 0; i < across; ++i) {
            const size_t i1 = (i + 1) % w;
            auto at = [&](size_t c, size_t rw) {
                return static_cast<uint16_t>(first + rw * w + c);
            };
            AddQuad(m, at(i, j), at(i1, j), at(i1, j + 1), at(i, j + 1));
        }
}

// Both ends are included, so the defaults give 13 columns and 9 rows. The first and last rows
// collapse onto the poles, where half of each quad is dropped.
MeshData Sphere(int segments = kRoundSegments, int rings = kSphereRings) {
    MeshData m;
    std::vector<GridColumn> cols;
    std::vector<GridRow> rows;
    for (int i = 0; i <= segments; ++i)
        cols.push_back(
            {2 * kPi * static_cast<float>(i) / static_cast<float>(segments), Vector3(0.0f)});
    for (int j = 0; j <= rings; ++j)
        rows.push_back({-kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rings), 0});
    AddGrid(m, cols, rows, 0.5f, false, [](Vector3&, Vector3&) {});
    return m;
}

// A capsule along y of diameter 1 and length `aspect` (>= 1), then turned onto `axis` and
// squeezed into the unit box.
MeshData Capsule(float aspect, int axis) {
    MeshData m;
    // For aspect 2 this is 0.5: caps of radius 0.5 centred at y = ±0.5 reach ±1, which the
    // division by `extent` brings back to ±0.5.
    const float half = std::max(0.0f, aspect * 0.5f - 0.5f);  // half the straight part
    std::vector<GridColumn> cols;
    std::vector<GridRow> rows;
    for (int i = 0; i <= kRoundSegments; ++i)
        cols.push_back({2 * kPi * static_cast<float>(i) / kRoundSegments, Vector3(0.0f)});
    const int capRings = kSphereRings / 2;
    for (int j = 0; j <= capRings; ++j)
        rows.push_back({-kPi / 2 + kPi / 2 * static_cast<float>(j) / capRings, -half});
    // The equator comes a second time, now at +half, and the quads between the two equator rows
    // are the straight side. At aspect 1 the rows coincide and those triangles are dropped.
    for (int j = 0; j <= capRings; ++j)
        rows.push_back({kPi / 2 * static_cast<float>(j) / capRings, half});
    const Vector3 extent(1, std::max(aspect, 1.0f), 1);
    AddGrid(m, cols, rows, 0.5f, false, [&](Vector3& p, Vector3& n) {
        p /= extent;
        n *= extent;  // a normal follows the inverse transpose of the squeeze
        // A cyclic shift of the coordinates is a pure rotation; exchanging just two of them would
        // mirror the capsule.
        if (axis == 0) {
            p = {p.y, p.z, p.x};
            n = {n.y, n.z, n.x};
        } else if (axis == 2) {
            p = {p.z, p.x, p.y};
            n = {n.z, n.x, n.y};
        }
    });
    return m;
}

// A box of proportions `size` with corners rounded by a third of its thinnest side.
MeshData RoundedBox(const Vector3& size) {
    MeshData m;
    // The radius stays below half the thinnest side, so `inner` is positive: a size of (1, 0.5,
    // 0.5) gives r = 0.175 and inner = (0.325, 0.075, 0.075).
    const float r = 0.35f * std::min({size.x, size.y, size.z});
    const Vector3 inner = glm::max(size * 0.5f - r, Vector3(0.0f));
    // The order and signs must match the cosine and sine of the column angles, quarter by quarter.
    const Vector3 quarterSides[4] = {{inner.x, 0, inner.z},
                                     {-inner.x, 0, inner.z},
                                     {-inner.x, 0, -inner.z},
                                     {inner.x, 0, -inner.z}};
    std::vector<GridColumn> cols;
    std::vector<GridRow> rows;
    // A quarter's last angle comes again as the next quarter's first, with another offset, and the
    // strip between those columns is a flat side. The fourth side runs from the last column to the
    // first, hence `wrap` below.
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k <= kCornerSteps; ++k)
            cols.push_back(
                {kPi / 2 * (static_cast<float>(q) + static_cast<float>(k) / kCornerSteps),
                 quarterSides[q]});
    for (int k = 0; k <= kCornerSteps; ++k)
        rows.push_back({-kPi / 2 + kPi / 2 * static_cast<float>(k) / kCornerSteps, -inner.y});
    for (int k = 0; k <= kCornerSteps; ++k)
        rows.push_back({kPi / 2 * static_cast<float>(k) / kCornerSteps, inner.y});
    auto finish = [&](Vector3& p, Vector3& n) {
        p /= size;
        n *= size;
    };
    AddGrid(m, cols, rows, r, true, finish);
    // The flat top and bottom between the four corners.
    for (float sy : {-1.0f, 1.0f}) {
        uint16_t v[4];
        for (int q = 0; q < 4; ++q) {
            Vector3 p = quarterSides[q] + Vector3(0, sy * (inner.y + r), 0);
            Vector3 n(0, sy, 0);
            finish(p, n);
            v[q] = AddVertex(m, p, n, {p.x + 0.5f, p.z + 0.5f});
        }
        AddQuad(m, v[0], v[1], v[2], v[3]);
    }
    return m;
}

}  // namespace

// Compares the same fields as ==; a field left out here would make different keys count as
// equivalent in an ordered container.
bool MeshKey::operator<(const MeshKey& o) const {
    return std::tie(shape, axis, px, py, pz) < std::tie(o.shape, o.axis, o.px, o.py, o.pz);
}

MeshKey MeshKeyFor(MeshShape shape, const Vector3& size) {
    MeshKey key;
    key.shape = shape;
    // Signs are dropped and zero sides raised, so the divisions below have no zero divisor.
    const Vector3 s = glm::max(glm::abs(size), Vector3(1e-4f));
    if (shape == MeshShape::Capsule) {
        // Ties favour y when it is among the longest, then x over z.
        key.axis = s.x > s.y && s.x >= s.z ? 0 : (s.z > s.y && s.z > s.x ? 2 : 1);
        const float length = s[key.axis];
        // The mean of the two short sides; a size of (1, 3, 1) gives 3 / 1 and so 60 steps.
        const float across = (s.x + s.y + s.z - length) * 0.5f;
        key.px = Steps(std::max(1.0f, length / across));
    } else if (shape == MeshShape::Plane && s.x * s.z >= kTiledPlaneArea &&
               s.x * s.z < kUntiledPlaneArea) {
        // A floor of 12 × 10 has area 120 and gets 6 × 5 tiles. Outside the area range px and pz
        // stay 0, which BuildMesh takes as the plain plane.
        key.px = static_cast<uint16_t>(std::clamp(std::round(s.x / kFloorTile), 1.0f, 64.0f));
        key.pz = static_cast<uint16_t>(std::clamp(std::round(s.z / kFloorTile), 1.0f, 64.0f));
    } else if (shape == MeshShape::RoundedBox) {
        const float longest = std::max({s.x, s.y, s.z});
        // Dividing by the longest side removes the scale: (2, 1, 0.5) and (4, 2, 1) both give 20,
        // 10, 5.
        key.px = Steps(s.x / longest);
        key.py = Steps(s.y / longest);
        key.pz = Steps(s.z / longest);
    }
    return key;
}

MeshData BuildMesh(const MeshKey& key) {
    constexpr float step = 1.0f / kProportionSteps;
    switch (key.shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Plane:
            return key.px > 0 && key.pz > 0 ? TiledPlane(key.px, key.pz) : Plane();
        case MeshShape::Cylinder:
            return Cylinder();
        case MeshShape::Cone:
            return Cone();
        case MeshShape::Sphere:
            return Sphere();
        case MeshShape::Ball:
            return Sphere(kBallSegments, kBallRings);
        case MeshShape::Capsule:
            // The limits here and below keep hand-made keys usable: a default px of 0 becomes
            // aspect 1, and an axis above 2 counts as z.
            return Capsule(std::max(1.0f, key.px * step), std::min<int>(key.axis, 2));
        case MeshShape::RoundedBox:
            return RoundedBox(Vector3(std::max<int>(key.px, 1), std::max<int>(key.py, 1),
                                      std::max<int>(key.pz, 1)) *
                              step);
    }
    return Box();
}

MeshData BuildMesh(MeshShape shape) {
    return BuildMesh(MeshKeyFor(shape, Vector3(1.0f)));
}

}  // namespace sf
