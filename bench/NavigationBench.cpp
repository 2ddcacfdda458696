// Navigation benchmark: our grid navigation against Recast/Detour on the same shop floor
// (20 × 30 m, three boxes, 0.2 m cells, agent radius 0.35 m). Entries: baking the floor,
// one path query (with the path length as a counter, to compare quality too) and a frame
// of 40 walking agents. The Detour entries exist only when the benchmark was linked with
// Debian's librecast-dev (SHOPFLOOR_HAVE_DETOUR).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/World.h"

#ifdef SHOPFLOOR_HAVE_DETOUR
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#endif

namespace sf {
namespace {

// Half extents in metres. Both builders centre the floor on the origin, so it spans x from -10 to
// 10 and z from -15 to 15. The two libraries are fed from these constants, so a change here
// reaches both sides of the comparison.
constexpr float kHalfWidth = 10.0f, kHalfDepth = 15.0f;
constexpr float kCellSize = 0.2f, kAgentRadius = 0.35f, kAgentHeight = 2.0f, kAgentClimb = 0.25f;
constexpr int kAgents = 40;
constexpr float kFrame = 1.0f / 60.0f;

// `size` holds full edge lengths, not half extents: BuildShop hands it to the collider as it is,
// while Spot and ShopGeometry halve it.
struct Box {
    Vector3 center, size;
};
// The centre height is half the box height, so the boxes stand on the floor with their tops at y =
// 1. The first one covers x from -6.5 to -3.5 and z from -3.75 to -2.25.
constexpr Box kBoxes[] = {
    {{-5.0f, 0.5f, -3.0f}, {3.0f, 1.0f, 1.5f}},
    {{0.0f, 0.5f, 0.0f}, {3.0f, 1.0f, 1.5f}},
    {{5.0f, 0.5f, 3.0f}, {3.0f, 1.0f, 1.5f}},
};

struct Query {
    Vector3 from, to;
};
// Across the floor, round boxes, into a box (partial) and in plain sight.
constexpr Query kQueries[] = {
    {{-8.0f, 0.0f, -13.0f}, {8.0f, 0.0f, 13.0f}}, {{-9.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, -14.0f}, {0.0f, 0.0f, 14.0f}},  {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 3.0f}},    {{6.0f, 0.0f, -10.0f}, {-5.0f, 0.0f, -3.0f}},
    {{-9.0f, 0.0f, 14.0f}, {9.0f, 0.0f, -14.0f}}, {{-3.0f, 0.0f, 8.0f}, {3.0f, 0.0f, 12.0f}},
};
constexpr int kQueryCount = static_cast<int>(sizeof(kQueries) / sizeof(kQueries[0]));

// A fixed walk plan for the crowd: agent i starts at Spot(i) and goes to Spot(i + 1 + …).
Vector3 Spot(uint32_t i) {
    // Unsigned arithmetic wraps, so the same i gives the same spot on every run and for both
    // libraries. For i = 0, h is 12345, u is 2338 / 10007 = 0.234 and x is about -4.8; the second
    // step gives v = 0.016 and z of about -13.6.
    uint32_t h = i * 2654435761u + 12345u;
    const float u = static_cast<float>(h % 10007u) / 10007.0f;
    h = h * 1103515245u + 12345u;
    const float v = static_cast<float>(h % 10009u) / 10009.0f;
    // Spots stay at least 1 m inside the floor's edge, more than the agent radius.
    Vector3 p(-9.0f + 18.0f * u, 0.0f, -14.0f + 28.0f * v);
    // The test widens a box's footprint by 0.5 m, and a hit is moved to 0.8 m before its low-z
    // side: for the first box to z = -3.75 - 0.8 = -4.55. The widened boxes do not overlap in x,
    // so a moved spot cannot land in another one; boxes added later must keep that true.
    for (const Box& b : kBoxes)  // keep spots out of the boxes
        if (std::abs(p.x - b.center.x) < b.size.x * 0.5f + 0.5f &&
            std::abs(p.z - b.center.z) < b.size.z * 0.5f + 0.5f)
            p.z = b.center.z - b.size.z * 0.5f - 0.8f;
    return p;
}

void BuildShop(Scene& s) {
    auto* floor = s.CreateObject("Floor")->AddComponent<NavMeshSurface>();
    floor->size = {2 * kHalfWidth, 0.0f, 2 * kHalfDepth};
    floor->cellSize = kCellSize;
    floor->agentRadius = kAgentRadius;
    for (const Box& b : kBoxes) {
        GameObject* go = s.CreateObject("Box");
        go->transform.SetPosition(b.center);
        go->AddComponent<BoxCollider>()->size = b.size;
    }
}

void LoadShop(World& world) {
    world.RegisterScene(1, "Shop", BuildShop);
    world.LoadSceneNow(1);
}

// Counting starts at the second corner, so an empty path or a single corner gives 0.
float Length(const std::vector<Vector3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

// ---------------------------------------------------------------- ours

void OursBuild(benchmark::State& state) {
    World world;
    LoadShop(world);
    // The scene is loaded before the loop, so only the repeated bake of the same scene is timed.
    for (auto _ : state) world.Navigation().Build(*world.ActiveScene());
    state.counters["cells"] = static_cast<double>(world.Navigation().WalkableCellCount());
}
BENCHMARK(OursBuild)->Unit(benchmark::kMillisecond);

void OursFindPath(benchmark::State& state) {
    World world;
    LoadShop(world);
    NavigationSystem& nav = world.Navigation();
    std::vector<Vector3> corners;
    // One buffer serves every query, with room made before the timing starts.
    corners.reserve(64);
    double length = 0;
    int count = 0;
    for (auto _ : state) {
        // The queries are taken in turn, wrapping after the eighth.
        const Query& q = kQueries[count++ % kQueryCount];
        nav.FindPath(q.from, q.to, corners);
        length += Length(corners);
        benchmark::DoNotOptimize(corners.data());
    }
    // The average is per iteration, so a count that is not a multiple of eight weighs the first
    // queries more: with 10 iterations the first two count twice.
    state.counters["pathLength"] = length / count;
}
BENCHMARK(OursFindPath)->Unit(benchmark::kMicrosecond);

void OursCrowdFrame(benchmark::State& state) {
    World world;
    std::vector<NavMeshAgent*> agents;
    // The builder also collects the agents, in the order of their start spots, so agents[i] starts
    // at Spot(i). The list is empty until the scene is loaded, which is why destinations are set
    // after that.
    world.RegisterScene(1, "Shop", [&](Scene& s) {
        BuildShop(s);
        for (int i = 0; i < kAgents; ++i) {
            GameObject* go = s.CreateObject("Walker");
            go->transform.SetPosition(Spot(static_cast<uint32_t>(i)));
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
    });
    world.LoadSceneNow(1);
    // The leg number times 100 plus the agent index picks the next spot. With fewer than 100
    // agents no two share an index: agent 3 starts at Spot(3), then goes to Spot(103), Spot(203)
    // and so on.
    std::vector<uint32_t> leg(kAgents, 1);
    for (int i = 0; i < kAgents; ++i) agents[i]->SetDestination(Spot(i + 100 * leg[i]));
    NavigationSystem& nav = world.Navigation();
    // Two simulated seconds, so the first path requests and the start from rest fall outside the
    // measurement.
    for (int warm = 0; warm < 120; ++warm) nav.Update(kFrame);
    for (auto _ : state) {
        // Navigation is stepped directly instead of through the world's tick, to match the bare
        // crowd update on the Detour side.
        nav.Update(kFrame);
        for (int i = 0; i < kAgents; ++i)
            if (agents[i]->HasArrived()) agents[i]->SetDestination(Spot(i + 100 * ++leg[i]));
    }
}
BENCHMARK(OursCrowdFrame)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- Detour

#ifdef SHOPFLOOR_HAVE_DETOUR

// The same floor as triangles: a quad and the boxes' tops and sides.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // Corners must go round the quad in order; it is split along a-c. `base` is read before the
    // vertices are added, so a second quad gets 4, 5, 6 and 4, 6, 7. The winding sets the normal,
    // and Recast accepts only triangles facing up as walkable.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& v : {a, b, c, d}) verts.insert(verts.end(), {v.x, v.y, v.z});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

Geometry ShopGeometry() {
    Geometry g;
    g.Quad({-kHalfWidth, 0, -kHalfDepth}, {-kHalfWidth, 0, kHalfDepth}, {kHalfWidth, 0, kHalfDepth},
           {kHalfWidth, 0, -kHalfDepth});
    for (const Box& b : kBoxes) {
        const Vector3 lo = b.center - b.size * 0.5f, hi = b.center + b.size * 0.5f;
        g.Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        g.Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        g.Quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
        g.Quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});
        g.Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
    return g;
}

// Recast's usual single-tile pipeline with the settings of our floor.
dtNavMesh* BuildDetourMesh(const Geometry& g) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = kCellSize;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45.0f;
    // Height and radius round up and climb rounds down, so the voxel agent is no smaller or
    // nimbler than asked: 20 voxels high, a climb of 2 (0.2 m) and a radius of 2 cells (0.4 m for
    // 0.35 m).
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are in cells. A box top covers at most 16 by 9 cells, and eroding 2 on each
    // side leaves no more than 12 by 5 = 60, under these 64, so the tops drop out of the mesh.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    const int nverts = static_cast<int>(g.verts.size() / 3),
              ntris = static_cast<int>(g.tris.size() / 3);
    // Bounds come first because the grid size follows from them: 20 m by 30 m at 0.2 m gives 100
    // by 150 cells.
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Must start at zero, Recast's unwalkable area: the marking step only writes the triangles
    // that pass the slope test.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                            ntris, areas.data());
    rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *hf,
                         cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    // The floor quad runs on beneath the boxes. This filter removes that part, as the 1 m up to a
    // box top is less than the agent's 2 m.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Erosion has to precede the distance field and the regions, which are built from the area
    // that is left.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Detail heights are sampled from the compact heightfield, so it is freed only after this
    // step.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // The default query filter skips polygons whose flags are zero, so without this no query would
    // find a polygon.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in metres, unlike the voxel counts in cfg.
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = kAgentRadius;
    params.walkableClimb = kAgentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // The result is kept so that both Recast meshes are freed before the early return; the tile
    // data is a separate block by then.
    const bool made = dtCreateNavMeshData(&params, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!made) return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands the tile data to the mesh, which frees it when it is itself freed.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

// Half extents of the search box. The query ending at the centre of the first box still finds
// floor: the eroded edge is 0.75 + 0.4 = 1.15 m away in z, within the 2 m.
constexpr float kExtents[3] = {2.0f, 4.0f, 2.0f};

// Finds the polygon corridor, then pulls it straight and sums the segments. Returns 0 when an end
// has no polygon nearby or no corridor is found.
float DetourPath(dtNavMeshQuery& query, const Query& q) {
    const dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    const float from[3] = {q.from.x, q.from.y, q.from.z}, to[3] = {q.to.x, q.to.y, q.to.z};
    query.findNearestPoly(from, kExtents, &filter, &startRef, start);
    query.findNearestPoly(to, kExtents, &filter, &endRef, end);
    if (!startRef || !endRef) return 0;
    dtPolyRef polys[256];
    int npolys = 0;
    query.findPath(startRef, endRef, start, end, &filter, polys, &npolys, 256);
    if (npolys == 0) return 0;
    // A corridor cut off at 256 polygons also ends here, since its last polygon is not the goal's
    // either.
    if (polys[npolys - 1] != endRef)  // partial: end at the nearest point of the last polygon
        query.closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    float straight[64 * 3];
    int count = 0;
    query.findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &count, 64);
    float length = 0;
    for (int i = 1; i < count; ++i) length += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
    return length;
}

void DetourBuild(benchmark::State& state) {
    const Geometry g = ShopGeometry();
    for (auto _ : state) {
        // The timing covers the whole pipeline from triangles to mesh, and freeing the mesh as
        // well.
        dtNavMesh* mesh = BuildDetourMesh(g);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(DetourBuild)->Unit(benchmark::kMillisecond);

void DetourFindPath(benchmark::State& state) {
    dtNavMesh* mesh = BuildDetourMesh(ShopGeometry());
    if (!mesh) {
        state.SkipWithError("Detour mesh failed to build");
        return;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    double length = 0;
    int count = 0;
    for (auto _ : state) {
        length += DetourPath(*query, kQueries[count++ % kQueryCount]);
    }
    state.counters["pathLength"] = length / count;
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(DetourFindPath)->Unit(benchmark::kMicrosecond);

void DetourCrowdFrame(benchmark::State& state) {
    dtNavMesh* mesh = BuildDetourMesh(ShopGeometry());
    if (!mesh) {
        state.SkipWithError("Detour mesh failed to build");
        return;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, kAgentRadius, mesh);
    const dtQueryFilter filter;
    // The crowd wants a polygon and a point on it, so the spot is first snapped to the mesh.
    auto send = [&](int agent, const Vector3& p) {
        const float at[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(at, kExtents, &filter, &ref, nearest);
        crowd->requestMoveTarget(agent, ref, nearest);
    };
    std::vector<uint32_t> leg(kAgents, 1);
    // Holds the spot as planned, not the snapped point; arrival is measured against it.
    std::vector<Vector3> target(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        dtCrowdAgentParams ap{};
        ap.radius = kAgentRadius;
        ap.height = kAgentHeight;
        ap.maxAcceleration = 8.0f;
        ap.maxSpeed = 3.5f;
        ap.collisionQueryRange = ap.radius * 12.0f;
        ap.pathOptimizationRange = ap.radius * 30.0f;
        // What ours does: turns, straight paths, separation; no velocity-obstacle avoidance.
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
        ap.separationWeight = 2.0f;
        const Vector3 p = Spot(static_cast<uint32_t>(i));
        const float pos[3] = {p.x, p.y, p.z};
        // The returned index is not kept: a fresh crowd fills its slots in order, so agent i gets
        // index i.
        crowd->addAgent(pos, &ap);
        target[i] = Spot(i + 100 * leg[i]);
        send(i, target[i]);
    }
    for (int warm = 0; warm < 120; ++warm) crowd->update(kFrame, nullptr);
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            const float dx = a->npos[0] - target[i].x, dz = a->npos[2] - target[i].z;
            // Arrived within 0.5 m on the ground plane, compared squared: offsets of 0.3 and 0.3
            // give 0.18 and count as there. A new leg starts at once, so the crowd keeps walking.
            if (dx * dx + dz * dz < 0.25f) {
                target[i] = Spot(i + 100 * ++leg[i]);
                send(i, target[i]);
            }
        }
    }
    // The crowd and the query refer to the mesh, so it goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(DetourCrowdFrame)->Unit(benchmark::kMicrosecond);

#endif  // SHOPFLOOR_HAVE_DETOUR

}  // namespace
}  // namespace sf
