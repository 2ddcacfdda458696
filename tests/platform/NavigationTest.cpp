// Navigation: the baked floor, path queries and agents walking on simulated time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/Rigidbody.h"
#include "platform/SceneDump.h"
#include "platform/World.h"

namespace sf {
namespace {

// kTicksPerSecond is divided as an integer, so a frame is a whole number of ticks and equal runs
// advance simulated time equally. Frame counts below read as seconds times 60: 60 * 8 is eight
// simulated seconds.
constexpr int64_t kFrame = kTicksPerSecond / 60;
constexpr float kRadius = 0.35f;  // the surface's default agent radius
// Walkability is decided per cell, so positions measured against a grown obstacle edge are
// compared with one cell of slack.
constexpr float kCell = 0.2f;

// World z lands in the y of the result. Code that builds a Vector2 by hand, such as `pen` or `end`
// below, has to follow the same layout: its y is a position along z.
Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}
// Height is dropped, so an obstacle centred at y = 0.5 can be compared directly with an agent at y
// = 0.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(a) - Flat(b));
}

// Distance on the floor from p to a box standing at `center` with extents `size`, unturned.
float DistanceToBox(const Vector3& p, const Vector3& center, const Vector3& size) {
    // Negative components mean p lies within the box's extent on that axis, and clamping them to
    // zero leaves the distance to the nearest face or corner. For p (0, 0, -6) and a 6 × 1 × 2 box
    // at the origin: (0, 6) - (3, 1) = (-3, 5), clamped to (0, 5), length 5. A point inside gives
    // 0.
    const Vector2 d = glm::max(glm::abs(Flat(p) - Flat(center)) - Flat(size) * 0.5f, Vector2(0.0f));
    return glm::length(d);
}

// Sums the legs between neighbouring corners on the floor plane. An empty or one-point path gives
// 0; starting at index 1 avoids subtracting from an unsigned size of zero.
float PathLength(const std::vector<Vector3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += FlatDistance(corners[i - 1], corners[i]);
    return total;
}

// A 20 × 30 m floor centred on the origin, filled by each test's own builder.
class NavigationTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so scenes, agents and goal fields never
    // carry over from one test to the next.
    World world;

    NavigationSystem& Nav() { return world.Navigation(); }

    // Registers the scene and loads it at once, so pointers that `extra` hands out through
    // captured references are set when Load returns. Obstacles have to be created inside `extra`
    // to be part of the floor baked during the load; ones switched on later need Rebuild().
    void Load(std::function<void(Scene&)> extra) {
        // `extra` is captured by value because the registered builder outlives this call's
        // parameter.
        world.RegisterScene(1, "Floor", [extra](Scene& s) {
            GameObject* floor = s.CreateObject("Floor");
            auto* surface = floor->AddComponent<NavMeshSurface>();
            surface->size = {20.0f, 0.0f, 30.0f};
            // An empty function is allowed: Load(nullptr) gives the bare floor, x from -10 to 10
            // and z from -15 to 15.
            if (extra) extra(s);
        });
        world.LoadSceneNow(1);
    }

    // The box is centred on `position`, so a 1 m high obstacle standing on the floor is placed at
    // y = 0.5. With `active` false the object is switched off while the scene is still being
    // built, before the floor is baked.
    static GameObject* Obstacle(Scene& s, const Vector3& position, const Vector3& size,
                                bool active = true) {
        GameObject* go = s.CreateObject("Obstacle");
        go->transform.SetPosition(position);
        go->AddComponent<NavMeshObstacle>()->size = size;
        go->SetActive(active);
        return go;
    }

    // The agent starts without a destination and stands until a test sends it somewhere. The name
    // matters where a log line is checked for it.
    static NavMeshAgent* Walker(Scene& s, const Vector3& position, std::string name = "Walker") {
        GameObject* go = s.CreateObject(std::move(name));
        go->transform.SetPosition(position);
        return go->AddComponent<NavMeshAgent>();
    }

    // Ticks until done() holds; returns the frames it took, or -1 after maxFrames.
    int RunUntil(const std::function<bool()>& done, int maxFrames,
                 const std::function<void()>& eachFrame = nullptr) {
        // done() is first asked after a tick, so success is at least 1 and callers can test for a
        // result above 0. A condition that already holds beforehand still costs one frame.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Tick(kFrame);
            // Runs before done(), so per-frame checks also see the frame in which the condition is
            // met.
            if (eachFrame) eachFrame();
            if (done()) return frame;
        }
        return -1;
    }

    // A condition that never holds makes RunUntil use up all its frames; the resulting -1 carries
    // no meaning here and is dropped.
    void Run(int frames, const std::function<void()>& eachFrame = nullptr) {
        RunUntil([] { return false; }, frames, eachFrame);
    }
};

// ---------------------------------------------------------------- walking

enum class BlockKind { ReservedPlace, SolidBox, SolidSphere };

// NavigationTest supplies the world and helpers, WithParamInterface supplies GetParam(), and
// TEST_P needs both in one fixture.
class WalkAroundTest : public NavigationTest, public ::testing::WithParamInterface<BlockKind> {};

// Sends an agent from z = -6 to z = 6 with the block squarely on the straight line, so arriving
// proves a detour. The same walk runs for a reserved place, a solid box and a solid sphere, and
// position and speed are checked in each frame.
TEST_P(WalkAroundTest, AgentWalksAroundTheObstacleAndStandsStillWithinStoppingDistance) {
    const Vector3 blockAt(0.0f, 0.5f, 0.0f), blockSize(6.0f, 1.0f, 2.0f);
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        GameObject* block = s.CreateObject("Block");
        block->transform.SetPosition(blockAt);
        switch (GetParam()) {
            case BlockKind::ReservedPlace:
                block->AddComponent<NavMeshObstacle>()->size = blockSize;
                break;
            case BlockKind::SolidBox:
                block->AddComponent<BoxCollider>()->size = blockSize;
                break;
            case BlockKind::SolidSphere:
                block->AddComponent<SphereCollider>()->radius = 1.0f;
                break;
        }
        agent = Walker(s, {0.0f, 0.0f, -6.0f});
        agent->stoppingDistance = 0.3f;
    });
    const Vector3 goal(0.0f, 0.0f, 6.0f);
    ASSERT_TRUE(agent->SetDestination(goal));
    // The sphere's footprint is a circle of radius 1 rather than the 6 × 2 m rectangle, so its
    // clearance is measured from the centre.
    const bool sphere = GetParam() == BlockKind::SolidSphere;
    float fastest = 0;
    const int frames =
        RunUntil([&] { return agent->HasArrived(); }, 60 * 8,
                 [&] {
                     const Vector3 p = agent->transform().Position();
                     // A failed ASSERT_ in a lambda leaves that lambda and not the test: the
                     // failure is recorded and RunUntil goes on ticking.
                     ASSERT_TRUE(Nav().IsWalkable(p));
                     const float clearance = sphere ? FlatDistance(p, blockAt) - 1.0f
                                                    : DistanceToBox(p, blockAt, blockSize);
                     // The agent's centre should stay a radius away from the solid; one cell is
                     // given up to the grid, which leaves 0.35 - 0.2 = 0.15 m as the least
                     // accepted clearance.
                     ASSERT_GT(clearance, kRadius - kCell);  // never within the grown obstacle
                     fastest = std::max(fastest, glm::length(agent->velocity()));
                 });
    ASSERT_GT(frames, 0) << "did not arrive in 8 s";
    // Arrival is declared within the stopping distance, not at the goal itself; the extra
    // centimetre absorbs rounding.
    EXPECT_LE(FlatDistance(agent->transform().Position(), goal), 0.3f + 0.01f);
    EXPECT_EQ(agent->pathStatus(), NavStatus::Success);
    EXPECT_LE(fastest, agent->speed + 1e-4f);
    // The upper bound alone would also pass for an agent that crawls, so it must come close to
    // full speed at some point.
    EXPECT_GT(fastest, agent->speed * 0.9f);
    // Arrival may be reported while the agent is still slowing down. Ten more frames let it come
    // to rest, after which the path is gone but HasArrived() must still hold.
    Run(10);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->HasArrived());
}

// GoogleTest appends this to the test's name, so each result must be unique and made of letters,
// digits or underscores.
std::string BlockKindName(const ::testing::TestParamInfo<BlockKind>& info) {
    switch (info.param) {
        case BlockKind::ReservedPlace:
            return "ReservedPlace";
        case BlockKind::SolidBox:
            return "SolidBox";
        case BlockKind::SolidSphere:
            return "SolidSphere";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Navigation, WalkAroundTest,
                         ::testing::Values(BlockKind::ReservedPlace, BlockKind::SolidBox,
                                           BlockKind::SolidSphere),
                         BlockKindName);

TEST_F(NavigationTest, VelocityRisesWithAccelerationAndFacesTheWayOfWalking) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {-5.0f, 0.0f, 0.0f}); });
    agent->SetDestination({5.0f, 0.0f, 0.0f});
    Run(1);  // planned and first step
    // From a stand, one frame of 1/60 s can add at most acceleration / 60 to the speed. Reaching
    // that value in the first tick shows that planning and the first step share a frame.
    EXPECT_NEAR(glm::length(agent->velocity()), agent->acceleration / 60.0f, 1e-3f);
    Run(60);
    EXPECT_NEAR(agent->velocity().x, agent->speed, 1e-3f);
    // Yaw 0 faces +z, so walking along +x means a turn of 90 degrees.
    EXPECT_NEAR(agent->transform().EulerAngles().y, 90.0f, 1.0f);  // turned to face +x
}

// Setting the speed to zero works as a pause: the agent brakes to a stand, keeps its path and does
// not count as arrived. Restoring the speed is enough to finish the walk, with no new
// SetDestination.
TEST_F(NavigationTest, ZeroSpeedBrakesToAStandAndKeepsThePath) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {0.0f, 0.0f, -10.0f}); });
    agent->SetDestination({0.0f, 0.0f, 10.0f});
    Run(60);
    agent->speed = 0;
    Run(60);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    EXPECT_TRUE(agent->hasPath());
    // Standing still must not be mistaken for arrival; the goal is still far off.
    EXPECT_FALSE(agent->HasArrived());
    agent->speed = 3.5f;
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10), 0);
}

TEST_F(NavigationTest, ANewDestinationIsPlannedAndReached) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {8.0f, 1.0f, 1.0f});
        agent = Walker(s, {0.0f, 0.0f, -5.0f});
    });
    agent->SetDestination({0.0f, 0.0f, 5.0f});
    Run(30);
    // Lies back behind the agent, on the near side of the wall, so finishing the old path first
    // could not pass for obeying the new request.
    const Vector3 second(6.0f, 0.0f, -8.0f);
    agent->SetDestination(second);
    // SetDestination only queues the request. The plan is made in the next tick, so path data read
    // in between does not yet describe the new goal.
    EXPECT_TRUE(agent->pathPending());
    Run(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LT(FlatDistance(agent->pathEnd(), second), 1e-3f);
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10), 0);
    EXPECT_LT(FlatDistance(agent->transform().Position(), second), 0.01f);
}

// A position written from outside takes precedence over the path. The agent must neither be pulled
// back to its old route nor follow the old corners, but plan again from the new place to the
// unchanged goal.
TEST_F(NavigationTest, AnAgentMovedByItsOwnerPlansAgainFromThere) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {-8.0f, 0.0f, -12.0f}); });
    const Vector3 goal(8.0f, 0.0f, 12.0f);
    agent->SetDestination(goal);
    Run(30);
    agent->transform().SetPosition({5.0f, 0.0f, 0.0f});  // as a spawner placing a pooled walker
    Run(1);
    // One frame of walking is all that may separate it from the place it was put.
    EXPECT_LT(FlatDistance(agent->transform().Position(), {5.0f, 0.0f, 0.0f}), 0.1f);
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10), 0);
    EXPECT_LT(FlatDistance(agent->transform().Position(), goal), 0.01f);
}

// A warp takes effect in two stages: the transform gets the requested point at once, even inside
// an obstacle, and the next tick moves the agent to walkable floor. It also drops the current
// walk, so the old destination is not taken up again.
TEST_F(NavigationTest, WarpPutsTheAgentOnTheFloorStanding) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
        agent = Walker(s, {-5.0f, 0.0f, 0.0f});
    });
    agent->SetDestination({5.0f, 0.0f, 5.0f});
    Run(10);
    EXPECT_TRUE(agent->Warp({0.0f, 0.0f, 0.0f}));  // inside the obstacle: put beside it
    EXPECT_EQ(agent->transform().Position(), Vector3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    Run(1);
    EXPECT_TRUE(Nav().IsWalkable(agent->transform().Position()));
    // From the centre the grown edge is 1.0 + 0.35 m away, and one cell of slack makes 1.55 m. The
    // agent must land beside the obstacle, not just anywhere on the floor.
    EXPECT_LT(FlatDistance(agent->transform().Position(), Vector3(0.0f)), 1.0f + kRadius + kCell);
    // A few more frames show that no path comes back by itself after the warp.
    Run(5);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    EXPECT_FALSE(agent->hasPath());
}

// ---------------------------------------------------------------- paths

TEST_F(NavigationTest, PathsAreStraightWhenThereIsLineOfSight) {
    // The grown obstacle reaches 2.35 m from the origin, while the line between the two points
    // keeps to x between -8 and -6, so nothing interrupts it.
    Load([&](Scene& s) { Obstacle(s, {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}); });
    std::vector<Vector3> corners;
    const Vector3 from(-8.0f, 0.0f, -12.0f), to(-6.0f, 0.0f, 11.0f);
    const NavResult r = Nav().FindPath(from, to, corners);
    EXPECT_EQ(r.status, NavStatus::Success);
    // No detail flag may be set, meaning that neither end was moved or replaced.
    EXPECT_EQ(r.details, 0u);
    ASSERT_EQ(corners.size(), 2u);
    // With open floor at both ends, the path starts and ends exactly at the given points, not at
    // cell centres.
    EXPECT_EQ(Flat(corners.front()), Flat(from));
    EXPECT_EQ(Flat(corners.back()), Flat(to));
}

TEST_F(NavigationTest, PathsAroundAnObstacleAreFewStraightLegsInSightOfEachOther) {
    const Vector3 wallAt(0.0f, 0.5f, 0.0f), wallSize(10.0f, 1.0f, 1.0f);
    Load([&](Scene& s) { Obstacle(s, wallAt, wallSize); });
    std::vector<Vector3> corners;
    const Vector3 from(-1.0f, 0.0f, -6.0f), to(1.0f, 0.0f, 6.0f);
    ASSERT_EQ(Nav().FindPath(from, to, corners).status, NavStatus::Success);
    // Two corners would be a straight line through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LE(corners.size(), 4u);  // round one end of the wall: one or two corners
    for (size_t i = 1; i < corners.size(); ++i)
        EXPECT_TRUE(Nav().HasLineOfSight(corners[i - 1], corners[i])) << "leg " << i;
    // Shortest way: round the wall's end grown by the radius (either end is as long).
    const Vector2 end(5.0f + kRadius, 0.5f + kRadius);
    const float best = glm::length(end - Flat(from)) + 2 * kRadius +
                       glm::length(Flat(to) - Vector2(end.x, -end.y));
    EXPECT_LT(PathLength(corners), best * 1.05f);
}

TEST_F(NavigationTest, ADestinationInsideAnObstacleGivesAPartialPathToTheNearestReachablePoint) {
    const Vector3 boxAt(0.0f, 0.5f, 4.0f), boxSize(4.0f, 1.0f, 2.0f);
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, boxAt, boxSize);
        agent = Walker(s, {0.0f, 0.0f, -4.0f});
    });
    std::vector<Vector3> corners;
    // Placed slightly off the box's centre so that one face is clearly nearest: the grown near
    // face at z = 2.65 is 1.15 m away, the far one at 5.35 is 1.55 m away. At z = 4 the two would
    // tie and the expected end would be ambiguous.
    const Vector3 inside(0.0f, 0.0f, 3.8f);
    const NavResult r = Nav().FindPath({0.0f, 0.0f, -4.0f}, inside, corners);
    EXPECT_EQ(r.status, NavStatus::Partial);
    EXPECT_TRUE(r.Has(NavDetail::DestinationOffMesh));
    // The two details exclude each other here: the goal itself is blocked, but the point that
    // replaces it can be reached. The pen test below shows the opposite pair.
    EXPECT_FALSE(r.Has(NavDetail::DestinationUnreachable));
    ASSERT_FALSE(corners.empty());
    const Vector3 end = corners.back();
    EXPECT_TRUE(Nav().IsWalkable(end));
    // The nearest free point lies on the near face, one radius out (to a cell).
    EXPECT_NEAR(end.z, boxAt.z - boxSize.z * 0.5f - kRadius, kCell);
    EXPECT_NEAR(end.x, 0.0f, kCell);

    agent->SetDestination(inside);
    // A partial path still counts as arrived once its end is reached, so callers who need the real
    // goal must look at pathStatus() too.
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 5), 0);
    EXPECT_EQ(agent->pathStatus(), NavStatus::Partial);
    EXPECT_LT(FlatDistance(agent->transform().Position(), end), 0.01f);
}

TEST_F(NavigationTest, AWalledOffAreaIsUnreachableAndTheAgentStaysOutside) {
    // A closed 4 × 4 m pen centred at (5, 10).
    const Vector2 pen(5.0f, 10.0f);
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        // The walls are 4.4 m long and 0.4 m thick with centres 2 m out, so they overlap at the
        // corners and leave no gap. Inside, the faces stand 1.8 m from the centre; less the 0.35 m
        // radius, a walkable square of about 2.9 m remains.
        Obstacle(s, {pen.x, 0.5f, pen.y - 2.0f}, {4.4f, 1.0f, 0.4f});
        Obstacle(s, {pen.x, 0.5f, pen.y + 2.0f}, {4.4f, 1.0f, 0.4f});
        Obstacle(s, {pen.x - 2.0f, 0.5f, pen.y}, {0.4f, 1.0f, 4.4f});
        Obstacle(s, {pen.x + 2.0f, 0.5f, pen.y}, {0.4f, 1.0f, 4.4f});
        agent = Walker(s, {-5.0f, 0.0f, -10.0f});
    });
    const Vector3 inside(pen.x, 0.0f, pen.y);
    // Precondition for the rest: the goal has to be good floor, otherwise the result would be
    // DestinationOffMesh and not DestinationUnreachable.
    ASSERT_TRUE(Nav().IsWalkable(inside));
    std::vector<Vector3> corners;
    const NavResult r = Nav().FindPath({-5.0f, 0.0f, -10.0f}, inside, corners);
    EXPECT_EQ(r.status, NavStatus::Partial);
    EXPECT_TRUE(r.Has(NavDetail::DestinationUnreachable));
    EXPECT_FALSE(r.Has(NavDetail::DestinationOffMesh));

    auto insidePen = [&](const Vector3& p) {
        // Measured to the centre lines of the walls, so a point that had got even halfway through
        // a wall would count as inside.
        return std::abs(p.x - pen.x) < 2.0f && std::abs(p.z - pen.y) < 2.0f;
    };
    EXPECT_FALSE(insidePen(corners.back()));
    agent->SetDestination(inside);
    const int frames = RunUntil([&] { return agent->HasArrived(); }, 60 * 10,
                                [&] { ASSERT_FALSE(insidePen(agent->transform().Position())); });
    EXPECT_GT(frames, 0);
    EXPECT_EQ(agent->pathStatus(), NavStatus::Partial);
}

TEST_F(NavigationTest, ADestinationOffTheFloorEndsAtItsNearestEdge) {
    Load(nullptr);
    std::vector<Vector3> corners;
    const NavResult r = Nav().FindPath({0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, corners);
    EXPECT_EQ(r.status, NavStatus::Partial);
    EXPECT_TRUE(r.Has(NavDetail::DestinationOffMesh));
    ASSERT_EQ(corners.size(), 2u);
    // The floor ends at x = 10. The tolerance of 0.2 is smaller than the agent radius, so the
    // outer edge of the surface must not be drawn in by 0.35 as obstacle edges are pushed out.
    EXPECT_NEAR(corners.back().x, 10.0f, kCell);
}

TEST_F(NavigationTest, AStartOffTheFloorIsMovedOntoIt) {
    Load([&](Scene& s) { Obstacle(s, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}); });
    std::vector<Vector3> corners;
    const NavResult r = Nav().FindPath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, corners);
    // A blocked start is treated more mildly than a blocked goal: the path begins at walkable
    // floor nearby and still counts as Success, with StartMoved as the only hint.
    EXPECT_EQ(r.status, NavStatus::Success);
    EXPECT_TRUE(r.Has(NavDetail::StartMoved));
    ASSERT_FALSE(corners.empty());
    EXPECT_TRUE(Nav().IsWalkable(corners.front()));
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestWalkablePointWithinReach) {
    Load([&](Scene& s) { Obstacle(s, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}); });
    NavHit hit;
    // The obstacle's face is at x = 1.0 and the grown edge at 1.35, so from x = 0.9 the nearest
    // free point is about 0.45 m away, within the reach of 1.
    ASSERT_TRUE(Nav().SamplePosition({0.9f, 0.0f, 0.0f}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, 1.0f + kRadius, kCell);
    EXPECT_NEAR(hit.distance, 0.1f + kRadius, kCell);
    EXPECT_FALSE(Nav().SamplePosition({0.0f, 0.0f, 0.0f}, 0.5f, hit));  // 1.35 m away
    // A reach of zero still succeeds although the query is 3 m up: height does not count against
    // the reach, and the result is put down on the floor at y = 0.
    ASSERT_TRUE(Nav().SamplePosition({-5.0f, 3.0f, 2.0f}, 0.0f, hit));  // already walkable
    EXPECT_EQ(hit.position, Vector3(-5.0f, 0.0f, 2.0f));
}

TEST_F(NavigationTest, RaycastStopsAtTheGrownObstacle) {
    Load([&](Scene& s) { Obstacle(s, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}); });
    NavHit hit;
    // Raycast returns true when something stops it, with the last walkable point before the
    // obstacle in `hit`. On a clear line it returns false and reports the end point.
    EXPECT_TRUE(Nav().Raycast({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.0f - kRadius, kCell);
    EXPECT_TRUE(Nav().IsWalkable(hit.position));
    // At z = 3 the line passes outside the grown edge at 1.35.
    EXPECT_FALSE(Nav().Raycast({-5.0f, 0.0f, 3.0f}, {5.0f, 0.0f, 3.0f}, hit));
    EXPECT_EQ(hit.position, Vector3(5.0f, 0.0f, 3.0f));
}

// ---------------------------------------------------------------- what blocks

struct BlockCase {
    const char* name;
    // Runs while the scene is being built, after the object was put at y = 0.5, so a case can
    // still move, turn or switch off the object before the bake.
    std::function<void(GameObject&)> make;  // on an object standing at the origin
    bool blocks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BlockCase's namespace.
// Failure messages then show the case's name.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockersTest : public NavigationTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockersTest, OnlyStaticSolidsAndReservedPlacesBlockTheFloor) {
    Load([&](Scene& s) {
        GameObject* go = s.CreateObject(GetParam().name);
        go->transform.SetPosition({0.0f, 0.5f, 0.0f});
        GetParam().make(*go);
    });
    // The origin lies under the object; `blocks` states whether the bake must have cut it out of
    // the floor.
    EXPECT_EQ(!Nav().IsWalkable({0.0f, 0.0f, 0.0f}), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, BlockersTest,
    ::testing::Values(
        BlockCase{"ReservedPlace", [](GameObject& g) { g.AddComponent<NavMeshObstacle>(); }, true},
        BlockCase{"InactiveReservedPlace",
                  [](GameObject& g) {
                      g.AddComponent<NavMeshObstacle>();
                      // A reserved place keeps its floor blocked even while its object is off,
                      // whereas an inactive collider below does not count.
                      g.SetActive(false);
                  },
                  true},
        BlockCase{"SolidBox", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, true},
        BlockCase{"InactiveSolidBox",
                  [](GameObject& g) {
                      g.AddComponent<BoxCollider>();
                      g.SetActive(false);
                  },
                  false},
        BlockCase{"Trigger", [](GameObject& g) { g.AddComponent<BoxCollider>()->isTrigger = true; },
                  false},
        BlockCase{"SolidLeftOpenToWalkers",
                  [](GameObject& g) { g.AddComponent<BoxCollider>()->blocksNavigation = false; },
                  false},
        BlockCase{"MovingBody",
                  [](GameObject& g) {
                      g.AddComponent<Rigidbody>();
                      g.AddComponent<BoxCollider>();
                  },
                  false},
        BlockCase{"KinematicBody",
                  [](GameObject& g) {
                      // A kinematic body is not pushed about by physics, so its collider is baked
                      // like a static one; the plain body above may move away and is left out.
                      g.AddComponent<Rigidbody>()->isKinematic = true;
                      g.AddComponent<BoxCollider>();
                  },
                  true},
        BlockCase{"Walker",
                  [](GameObject& g) {
                      // With an agent on the same object the collider belongs to a walker. Baking
                      // it would cut a hole in the floor under the agent itself.
                      g.AddComponent<NavMeshAgent>();
                      g.AddComponent<SphereCollider>();
                  },
                  false},
        BlockCase{"FloorSlab",  // the floor's own collider, below the climb height
                  [](GameObject& g) {
                      // Centred at -0.05 with a height of 0.1, the slab's top lies exactly at y =
                      // 0, level with the walkable floor. Counting it as an obstacle would block
                      // the whole floor.
                      g.transform.SetPosition({0.0f, -0.05f, 0.0f});
                      g.AddComponent<BoxCollider>()->size = {20.0f, 0.1f, 30.0f};
                  },
                  false},
        BlockCase{"HighSign",  // above the walkers' heads
                  [](GameObject& g) {
                      g.transform.SetPosition({0.0f, 3.0f, 0.0f});
                      g.AddComponent<BoxCollider>();
                  },
                  false},
        BlockCase{"TurnedBox",
                  [](GameObject& g) {
                      g.transform.SetRotation(EulerDegrees(0.0f, 45.0f, 0.0f));
                      g.AddComponent<BoxCollider>()->size = {0.3f, 1.0f, 0.3f};
                  },
                  true}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, AnInactiveReservedPlaceDivertsThePath) {
    Load([&](Scene& s) { Obstacle(s, {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 1.0f}, false); });
    // With the obstacle ignored, the two points would see each other and the path would have just
    // two corners.
    std::vector<Vector3> corners;
    ASSERT_EQ(Nav().FindPath({0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f}, corners).status,
              NavStatus::Success);
    EXPECT_GT(corners.size(), 2u);
    for (const Vector3& c : corners) EXPECT_TRUE(Nav().IsWalkable(c));
}

// RoomA covers x and z from -5 to 5. The corridor, turned by 90 degrees, covers x from 4 to 16 and
// z from -1 to 1, so they share a strip 1 m wide through which a path can pass.
TEST_F(NavigationTest, TheFloorIsTheUnionOfItsSurfaces) {
    world.RegisterScene(1, "Two rooms", [](Scene& s) {
        GameObject* a = s.CreateObject("RoomA");
        a->AddComponent<NavMeshSurface>()->size = {10.0f, 0.0f, 10.0f};
        GameObject* b = s.CreateObject("Corridor");
        b->transform.SetPosition({10.0f, 0.0f, 0.0f});
        b->transform.SetRotation(EulerDegrees(0.0f, 90.0f, 0.0f));  // 2 m wide along x
        b->AddComponent<NavMeshSurface>()->size = {2.0f, 0.0f, 12.0f};
    });
    world.LoadSceneNow(1);
    EXPECT_TRUE(Nav().IsWalkable({14.0f, 0.0f, 0.0f}));
    // Pins the turn: at x = 14 the corridor is 1 m deep to either side of its centre line, so z =
    // 2 is off the floor.
    EXPECT_FALSE(Nav().IsWalkable({14.0f, 0.0f, 2.0f}));
    std::vector<Vector3> corners;
    EXPECT_EQ(Nav().FindPath({-4.0f, 0.0f, 4.0f}, {15.5f, 0.0f, 0.0f}, corners).status,
              NavStatus::Success);
}

// ---------------------------------------------------------------- agents and the crowd

// Several walkers crossing a floor with boxes; returns every position of every frame.
std::vector<Vector3> RunCrowd() {
    // A world of its own, built afresh in each call, so that nothing from the first run can
    // influence the second.
    World world;
    std::vector<NavMeshAgent*> agents;
    world.RegisterScene(1, "Crowd", [&](Scene& s) {
        s.CreateObject("Floor")->AddComponent<NavMeshSurface>()->size = {20.0f, 0.0f, 30.0f};
        for (int i = 0; i < 3; ++i) {
            GameObject* box = s.CreateObject("Box");
            box->transform.SetPosition({-5.0f + 5.0f * i, 0.5f, -3.0f + 3.0f * i});
            box->AddComponent<NavMeshObstacle>()->size = {3.0f, 1.0f, 1.5f};
        }
        for (int i = 0; i < 8; ++i) {
            GameObject* go = s.CreateObject("Walker" + std::to_string(i));
            // Walkers start in a row from x = -8 to 6, and their goals run from x = 8 down to -6.
            // The mirrored order makes their ways cross, so that avoidance between agents is part
            // of the trace.
            go->transform.SetPosition({-8.0f + 2.0f * i, 0.0f, -13.0f});
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
    });
    world.LoadSceneNow(1);
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination({8.0f - 2.0f * static_cast<float>(i), 0.0f, 13.0f});
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        world.Tick(kFrame);
        // Eight positions per frame, in the fixed order of creation, so index i means the same
        // walker and frame in both traces.
        for (NavMeshAgent* a : agents) trace.push_back(a->transform().Position());
    }
    return trace;
}

TEST(NavigationCrowd, TheSameRunTwiceGivesTheSamePositions) {
    const std::vector<Vector3> first = RunCrowd();
    const std::vector<Vector3> second = RunCrowd();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without tolerance: the simulation has to be deterministic, and a small
    // difference early on would grow as agents react to each other.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

TEST_F(NavigationTest, ManyAgentsSentToOnePointEndApartAndOnTheFloor) {
    std::vector<NavMeshAgent*> agents;
    const Vector3 spot(0.0f, 0.0f, 6.0f);
    Load([&](Scene& s) {
        Obstacle(s, {0.0f, 0.5f, 7.5f}, {4.0f, 1.0f, 1.0f});   // the spot is by a shelf
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});  // and round a wall
        for (int i = 0; i < 12; ++i)  // half of them start on exactly the same spot
            agents.push_back(
                Walker(s, {i % 2 ? 0.0f : -6.0f + i, 0.0f, -10.0f}, "Walker" + std::to_string(i)));
    });
    // Twelve agents cannot share one point, so HasArrived() must also become true for those whose
    // way to the spot is taken up by others.
    for (NavMeshAgent* a : agents) a->SetDestination(spot);
    Run(60 * 12, [&] {
        for (NavMeshAgent* a : agents) ASSERT_TRUE(Nav().IsWalkable(a->transform().Position()));
    });
    // Starts above any distance on this floor; the loops then visit each pair once.
    float closest = 1e9f;
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            closest = std::min(closest, FlatDistance(agents[i]->transform().Position(),
                                                     agents[j]->transform().Position()));
    EXPECT_GT(closest, kRadius);  // not stacked: at least a radius between any two
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->HasArrived()) << a->gameObject->name;
        // Late comers park where they meet the group, queueing back along their way.
        EXPECT_LT(FlatDistance(a->transform().Position(), spot), 6.0f) << a->gameObject->name;
    }
}

TEST_F(NavigationTest, AnAgentSwitchedOffAndOnAgainResumesItsWalk) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 1.0f});
        agent = Walker(s, {0.0f, 0.0f, -8.0f});
    });
    const Vector3 goal(0.0f, 0.0f, 8.0f);
    agent->SetDestination(goal);
    Run(40);
    // Kept as the old identity. Switching off removes the agent from the navigation system, and
    // switching on registers it under a new handle, so a stored handle must not be reused across
    // the two.
    const NavAgentHandle before = agent->AgentHandle();
    agent->gameObject->SetActive(false);
    EXPECT_FALSE(Nav().IsValid(before));
    EXPECT_EQ(Nav().AgentCount(), 0u);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    agent->transform().SetPosition({-6.0f, 0.0f, -6.0f});  // moved while off, as pools do
    Run(20);
    EXPECT_EQ(agent->transform().Position(), Vector3(-6.0f, 0.0f, -6.0f));  // nobody moves it

    ScopedLogCapture log;
    agent->gameObject->SetActive(true);
    EXPECT_TRUE(Nav().IsValid(agent->AgentHandle()));
    EXPECT_FALSE(agent->AgentHandle() == before);
    Run(1);
    // The destination is kept on the component while it is off; no new SetDestination is given,
    // and the plan starts from where the object now stands.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(FlatDistance(agent->transform().Position(), {-6.0f, 0.0f, -6.0f}), 0.1f);
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 8), 0);
    EXPECT_LT(FlatDistance(agent->transform().Position(), goal), 0.01f);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NavigationTest, PlansWaitForTheirTurnWhenManyAskAtOnce) {
    std::vector<NavMeshAgent*> agents;
    Load([&](Scene& s) {
        for (int i = 0; i < 6; ++i) agents.push_back(Walker(s, {-5.0f + 2.0f * i, 0.0f, -10.0f}));
    });
    // The limit applies per tick, so six requests are served over three frames: 6 pending, then 4,
    // then 0.
    Nav().maxPlansPerFrame = 2;
    for (NavMeshAgent* a : agents) a->SetDestination({0.0f, 0.0f, 10.0f});
    auto pending = [&] {
        int n = 0;
        for (NavMeshAgent* a : agents) n += a->pathPending() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(pending(), 6);
    Run(1);
    EXPECT_EQ(pending(), 4);
    EXPECT_TRUE(agents[0]->hasPath());  // first asked, first served
    EXPECT_FALSE(agents[5]->hasPath());
    // Agent 5 waits at (5, -10), about 20.6 m from the goal. A caller who reads the distance
    // before the plan is made must not see a value near zero and take it for arrival.
    EXPECT_GT(agents[5]->remainingDistance(), 19.0f);  // straight-line estimate meanwhile
    Run(2);
    EXPECT_EQ(pending(), 0);
}

TEST_F(NavigationTest, AnAgentsOwnFieldsAppearInTheSceneDump) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {0.0f, 0.0f, 0.0f}); });
    agent->SetDestination({0.0f, 0.0f, 5.0f});
    Run(10);
    // The path must be planned before the dump, since hasPath is expected to be true in it.
    const nlohmann::json fields = DumpFields(*agent);
    for (const char* key : {"destination", "speed", "remainingDistance", "velocity", "hasPath"})
        EXPECT_TRUE(fields.contains(key)) << key;
    EXPECT_EQ(fields["hasPath"], true);
}

TEST_F(NavigationTest, AgentsOfANewSceneArePlacedOnItsOwnFloor) {
    Load(nullptr);  // scene 1: the floor spans x -10 … 10
    NavMeshAgent* agent = nullptr;
    world.RegisterScene(2, "Far", [&](Scene& s) {
        GameObject* floor = s.CreateObject("Floor");
        floor->transform.SetPosition({50.0f, 0.0f, 0.0f});
        floor->AddComponent<NavMeshSurface>()->size = {20.0f, 0.0f, 20.0f};
        agent = Walker(s, {52.0f, 0.0f, 3.0f});
        // The warp has to wait for the scene's own bake. Resolved against the floor of scene 1,
        // which ends at x = 10, the agent could not end up at x = 55.
        agent->Warp({55.0f, 0.0f, 3.0f});  // before the new floor exists
    });
    world.LoadSceneNow(2);
    Run(1);
    EXPECT_EQ(agent->transform().Position(), Vector3(55.0f, 0.0f, 3.0f));
    EXPECT_TRUE(agent->isOnNavMesh());
    // The new scene's floor replaces the old one and is not added to it.
    EXPECT_FALSE(Nav().IsWalkable({0.0f, 0.0f, 0.0f}));
}

TEST_F(NavigationTest, AWalkerThatSurvivesASceneLoadPlansAgainOnTheNewFloor) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {-5.0f, 0.0f, 0.0f}); });
    // Keeps the object, and with it the `agent` pointer, alive when scene 1 is replaced.
    world.DontDestroyOnLoad(agent->gameObject);
    const Vector3 goal(5.0f, 0.0f, 0.0f);
    agent->SetDestination(goal);
    Run(20);
    world.RegisterScene(2, "Walled", [](Scene& s) {
        s.CreateObject("Floor")->AddComponent<NavMeshSurface>()->size = {20.0f, 0.0f, 30.0f};
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 10.0f});  // now in the way
    });
    world.LoadSceneNow(2);
    Run(1);
    // The straight path planned in scene 1 now runs through the obstacle. It has to be replaced by
    // a new one to the same goal without another SetDestination.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10,
                       [&] { ASSERT_TRUE(Nav().IsWalkable(agent->transform().Position())); }),
              0);
    EXPECT_LT(FlatDistance(agent->transform().Position(), goal), 0.01f);
}

TEST_F(NavigationTest, RebuildTakesInObstaclesSwitchedOnSince) {
    GameObject* shelf = nullptr;
    Load([&](Scene& s) {
        shelf = s.CreateObject("Shelf");
        shelf->AddComponent<BoxCollider>()->size = {4.0f, 1.0f, 1.0f};
        shelf->SetActive(false);  // bought later
    });
    EXPECT_TRUE(Nav().IsWalkable({0.0f, 0.0f, 0.0f}));
    shelf->SetActive(true);
    // The inactive collider was left out of the first bake; Rebuild() bakes again from the scene
    // as it now stands.
    Nav().Rebuild();
    EXPECT_FALSE(Nav().IsWalkable({0.0f, 0.0f, 0.0f}));
}

// ---------------------------------------------------------------- frequent destinations

// Walkers sent one after another from different places to one spot behind a wall, the way
// customers go to a shelf: the spot gets a goal field, and the walks it plans are as short
// and as clear as searched ones.
TEST_F(NavigationTest, AFrequentDestinationGetsAFieldWhosePathsMatchTheSearchedOnes) {
    const Vector3 wallAt(1.0f, 0.5f, 0.0f), wallSize(12.0f, 1.0f, 1.0f);
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, wallAt, wallSize);
        Obstacle(s, {-5.0f, 0.5f, 7.0f}, {3.0f, 1.0f, 3.0f});
        agent = Walker(s, {0.0f, 0.0f, -8.0f});
    });
    const Vector3 spot(2.0f, 0.0f, 9.0f);
    const Vector3 starts[] = {{0.0f, 0.0f, -8.0f},
                              {-8.0f, 0.0f, -12.0f},
                              {7.5f, 0.0f, -3.0f},
                              {-9.0f, 0.0f, 4.0f},
                              {6.0f, 0.0f, 13.0f}};
    for (size_t k = 0; k < std::size(starts); ++k) {
        // Warp comes before SetDestination because it drops the walk in progress; in the other
        // order the new destination would be lost. One tick then places the agent and plans its
        // path.
        agent->Warp(starts[k]);
        agent->SetDestination(spot);
        world.Tick(kFrame);
        // The first walk to the spot is searched. The second one creates the field, and the later
        // ones share it, so the count stays at 1.
        EXPECT_EQ(Nav().GoalFieldCount(), k == 0 ? 0 : 1) << "walk " << k;
        // Copied before the walk begins, so that the checks below compare the plan as it was made.
        const std::vector<Vector3> planned = Nav().Agent(agent->AgentHandle())->corners;
        ASSERT_GE(planned.size(), 2u);
        std::vector<Vector3> searched;
        // Starting from the planned path's own first corner gives both paths the same ends, so
        // their lengths can be compared directly.
        ASSERT_EQ(Nav().FindPath(planned.front(), spot, searched).status, NavStatus::Success);
        EXPECT_LT(FlatDistance(planned.back(), spot), 1e-4f) << "walk " << k;
        // Two per cent longer is accepted, since a path read from the field need not bend at
        // exactly the same points as a searched one.
        EXPECT_LT(PathLength(planned), PathLength(searched) * 1.02f) << "walk " << k;
        for (size_t i = 1; i < planned.size(); ++i)
            EXPECT_TRUE(Nav().HasLineOfSight(planned[i - 1], planned[i]))
                << "walk " << k << " leg " << i;
        EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10), 0) << "walk " << k;
        agent->ResetPath();
    }
    // Path queries of others never make fields, and a new bake drops them.
    std::vector<Vector3> corners;
    // Asking three times for the same goal would be frequent enough for an agent, so the unchanged
    // count shows that direct queries are not tallied.
    for (int k = 0; k < 3; ++k) Nav().FindPath({-8.0f, 0.0f, -12.0f}, {8.0f, 0.0f, 12.0f}, corners);
    EXPECT_EQ(Nav().GoalFieldCount(), 1);
    // A field describes distances on one particular bake and would lead walkers through new
    // obstacles if it outlived it.
    Nav().Rebuild();
    EXPECT_EQ(Nav().GoalFieldCount(), 0);
}

TEST_F(NavigationTest, OneOffDestinationsAreSearchedAndFieldsStayBounded) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) {
        Obstacle(s, {0.0f, 0.5f, 0.0f}, {12.0f, 1.0f, 1.0f});
        agent = Walker(s, {0.0f, 0.0f, -8.0f});
    });
    // Every walk to a new point: no field is made for any of them.
    for (int k = 0; k < 40; ++k) {
        // The x values run from -9 to 8.55 in steps of 0.45 m, so no goal repeats. The tick is
        // needed, because a request replaced before planning would never reach the query.
        agent->SetDestination({-9.0f + 0.45f * static_cast<float>(k), 0.0f, 8.0f});
        world.Tick(kFrame);
    }
    EXPECT_EQ(Nav().GoalFieldCount(), 0);
    // Many spots each visited twice: fields come, the oldest make way, walks still arrive.
    constexpr int kSpots = static_cast<int>(NavQuery::kGoalFields) + 8;
    const float step = 18.0f / kSpots;
    // A spot's second visit comes after all the others have been visited once, so repeats are
    // recognised even when they do not follow each other directly.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < kSpots; ++k) {
            agent->SetDestination({-9.0f + step * static_cast<float>(k), 0.0f, 10.0f});
            world.Tick(kFrame);
        }
    EXPECT_GT(Nav().GoalFieldCount(), 0);
    EXPECT_LE(Nav().GoalFieldCount(), static_cast<int>(NavQuery::kGoalFields));
    // The goal of the loop's final pass and so the destination still in force; it has to be
    // reached after all the replanning.
    const Vector3 last(-9.0f + step * (kSpots - 1), 0.0f, 10.0f);
    EXPECT_GT(RunUntil([&] { return agent->HasArrived(); }, 60 * 10), 0);
    EXPECT_LT(FlatDistance(agent->transform().Position(), last), agent->stoppingDistance + 0.05f);
}

// ---------------------------------------------------------------- bad input

TEST_F(NavigationTest, RequestsOnAnAgentThatIsOffAreRefusedWithOneLine) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {0.0f, 0.0f, 0.0f}); });
    agent->gameObject->SetActive(false);
    // Capture starts after the setup, so the count below covers the refused request alone.
    ScopedLogCapture log;
    EXPECT_FALSE(agent->SetDestination({1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(
        log.Contains("navigation: SetDestination on 'Walker' while the agent is switched off"));
}

TEST_F(NavigationTest, PointsThatAreNotFiniteAreRefusedWithOneLine) {
    NavMeshAgent* agent = nullptr;
    Load([&](Scene& s) { agent = Walker(s, {0.0f, 0.0f, 0.0f}); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ScopedLogCapture log;
    EXPECT_FALSE(agent->SetDestination({nan, 0.0f, 0.0f}));
    std::vector<Vector3> corners;
    const NavResult r = Nav().FindPath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, nan}, corners);
    EXPECT_EQ(r.status, NavStatus::Failure);
    EXPECT_TRUE(r.Has(NavDetail::InvalidInput));
    EXPECT_TRUE(corners.empty());
    // One line from each refusal, the agent's and the query's; neither may log again further down.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(NavigationTest, WithoutASurfaceThereIsNoFloorAndAgentsStandStill) {
    NavMeshAgent* agent = nullptr;
    world.RegisterScene(1, "Bare", [&](Scene& s) { agent = Walker(s, {1.0f, 0.0f, 2.0f}); });
    world.LoadSceneNow(1);
    EXPECT_FALSE(Nav().HasMesh());
    std::vector<Vector3> corners;
    const NavResult r = Nav().FindPath({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, corners);
    EXPECT_EQ(r.status, NavStatus::Failure);
    EXPECT_TRUE(r.Has(NavDetail::NoMesh));
    // Acceptance says that the request was valid, not that a path exists. The failure shows up in
    // pathStatus() once a tick has tried to plan.
    EXPECT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));  // accepted; planning fails
    Run(10);
    EXPECT_EQ(agent->pathStatus(), NavStatus::Failure);
    EXPECT_FALSE(agent->isOnNavMesh());
    // A failed plan leaves no path to follow, and that must not be read as having arrived.
    EXPECT_FALSE(agent->HasArrived());
    EXPECT_EQ(agent->transform().Position(), Vector3(1.0f, 0.0f, 2.0f));
}

TEST_F(NavigationTest, ABadCellSizeFallsBackToTheDefaultWithOneLine) {
    // Has to exist before the scene loads, because the bake that reports the bad size runs during
    // LoadSceneNow.
    ScopedLogCapture log;
    world.RegisterScene(1, "Odd", [](Scene& s) {
        auto* surface = s.CreateObject("Floor")->AddComponent<NavMeshSurface>();
        surface->cellSize = 0.0f;
    });
    world.LoadSceneNow(1);
    EXPECT_TRUE(log.Contains("navigation: cellSize 0"));
    // The surface stays usable: the floor is baked with the default cell size and not refused.
    EXPECT_FLOAT_EQ(Nav().CellSize(), 0.2f);
    EXPECT_TRUE(Nav().HasMesh());
}

}  // namespace
}  // namespace sf
