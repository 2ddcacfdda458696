// Navigation: the walkable floor of the loaded scene and the agents that walk it.
//
// The floor is baked into a grid when a scene has loaded: cells inside a NavMeshSurface are
// walkable unless they lie within one agent radius of an obstacle (a solid collider that
// does not move by itself, or a NavMeshObstacle, switched on or not). Paths are found with
// A* over the cells (8 neighbours, no cutting past blocked corners) and pulled straight, so
// they are lines between corners. Everything is deterministic and small enough for the
// browser build; Recast/Detour serves only as the yardstick in bench/NavigationBench.cpp.
//
// Agents live here, Detour's way: a NavMeshAgent component holds a handle and submits
// requests; Update moves every agent's transform once a frame, before Update callbacks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sf {

class World;
class Scene;
class GameObject;
class NavMeshAgent;

enum class NavStatus : uint8_t {
    Success,  // the path reaches the requested point
    Partial,  // the point is off the floor or cannot be reached: the path ends nearest to it
    Failure,  // no path at all (no floor, bad input); see the details
};

// Why a query came out as it did; several can hold at once.
enum class NavDetail : uint32_t {
    None = 0,
    NoMesh = 1 << 0,                  // no floor was built (the scene has no NavMeshSurface)
    InvalidInput = 1 << 1,            // a point was not finite
    StartMoved = 1 << 2,              // the start was off the floor and was moved onto it
    DestinationOffMesh = 1 << 3,      // the destination is not walkable
    DestinationUnreachable = 1 << 4,  // the destination's part of the floor is walled off
};

struct NavResult {
    NavStatus status = NavStatus::Failure;
    uint32_t details = 0;  // NavDetail bits
    bool Ok() const { return status != NavStatus::Failure; }
    bool Has(NavDetail d) const { return (details & static_cast<uint32_t>(d)) != 0; }
};

// A point found on the floor (SamplePosition), or where a ray stopped (Raycast).
struct NavHit {
    Vector3 position{0.0f};
    float distance = 0;  // from the query point, metres
    bool hit = false;
};

struct NavAgentHandle {
    uint32_t index = 0;  // slot + 1; 0 is null
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    bool operator==(const NavAgentHandle&) const = default;
};

// What an agent is doing, as the last Update left it.
struct NavAgentState {
    Vector3 velocity{0.0f};       // metres per second, on the floor plane
    Vector3 pathEnd{0.0f};        // where the path ends: the destination or nearest to it
    float remainingDistance = 0;  // along the path to pathEnd; straight-line while pending
    NavStatus pathStatus = NavStatus::Failure;
    uint32_t pathDetails = 0;      // NavDetail bits of the last plan
    bool hasPath = false;          // walking a path that is not finished
    bool pathPending = false;      // a destination is waiting for its plan
    bool arrived = false;          // reached pathEnd (within stopping distance) and parked
    bool onMesh = false;           // placed on the floor
    std::vector<Vector3> corners;  // the planned path, start first
    size_t nextCorner = 0;         // the corner being walked to
};

class NavigationSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Tuning of the crowd.
    int maxPlansPerFrame = 8;         // path plans served per frame; the rest wait a frame
    float separationStrength = 4.0f;  // share of an overlap between agents undone per second; 0 off
    float maxSeparationSpeed = 1.5f;  // metres per second an agent is pushed at most

    // Building.
    // Bakes the floor of a freshly loaded scene; agents are placed and re-planned on it.
    void Build(Scene& scene);
    // Bakes the active scene again, after obstacles were switched on or moved.
    void Rebuild();
    bool HasMesh() const { return width_ > 0 && walkableCount_ > 0; }
    float CellSize() const { return cellSize_; }
    float AgentRadius() const { return agentRadius_; }
    float FloorHeight() const { return floorY_; }
    int WalkableCellCount() const { return walkableCount_; }

    // Queries; points are taken on the floor plane (y is ignored, results carry the floor's y).
    // Fills corners with the path from `from` to `to`, both ends included.
    NavResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // Goal fields in use (agents' frequent destinations), for tests and reports.
    int GoalFieldCount() const;
    // Nearest walkable point within maxDistance; false when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, NavHit& out) const;
    // Walks the straight line on the floor; true when something blocks it before `to`, with
    // `hit` at the last walkable point. False (and `hit` at `to`) when the way is clear.
    bool Raycast(const Vector3& from, const Vector3& to, NavHit& hit) const;
    bool HasLineOfSight(const Vector3& from, const Vector3& to) const;
    bool IsWalkable(const Vector3& point) const;

    // Agents; NavMeshAgent calls these.
    NavAgentHandle AddAgent(NavMeshAgent& owner);
    void RemoveAgent(NavAgentHandle handle);
    bool IsValid(NavAgentHandle handle) const { return Find(handle) != nullptr; }
    const NavAgentState* Agent(NavAgentHandle handle) const;
    size_t AgentCount() const { return agentCount_; }
    // Asks for a path to `target`, planned during the next Update.
    bool RequestMove(NavAgentHandle handle, const Vector3& target);
    // Drops the path; the agent stands where it is.
    void ResetMove(NavAgentHandle handle);
    // Moves the agent to `point` at once, standing; it is snapped onto the floor at the
    // next update.
    bool Warp(NavAgentHandle handle, const Vector3& point);

    // Once a frame with the game delta, before Update callbacks.
    void Update(float dt);

private:
    struct AgentSlot {
        NavMeshAgent* owner = nullptr;  // null when free
        uint32_t generation = 1;
        NavAgentState state;
        Vector3 target{0.0f};       // the requested destination
        Vector2 position{0.0f};     // x, z where this system last put the agent
        Vector2 frameStart{0.0f};   // position before this frame's moves
        Vector2 push{0.0f};         // separation gathered this frame
        float pathSpeed = 0;        // current speed along the path
        float arrivedDistance = 0;  // from pathEnd when it parked
        uint64_t ticket = 0;        // order of its plan request; 0 when none is queued
        bool hasTarget = false;
        bool needsPlacing = true;
        bool touchedArrived = false;  // touches a parked agent with the same path end
        bool pushed = false;          // moved by the crowd this frame, off its path's line
    };

    AgentSlot* Find(NavAgentHandle handle);
    const AgentSlot* Find(NavAgentHandle handle) const;
    void QueuePlan(AgentSlot& a);
    void Place(AgentSlot& a);
    void Plan(AgentSlot& a);
    void SyncFromTransform(AgentSlot& a);
    void Steer(AgentSlot& a, float dt);
    void Separate(float dt);
    bool AtSpot(const AgentSlot& a) const;
    void Finish(AgentSlot& a, float dt);
    void Arrive(AgentSlot& a);
    float PathRemaining(const AgentSlot& a) const;

    // Grid.
    void Clear();
    void Label();
    int CellAt(float x, float z) const;  // -1 outside the grid
    bool Walkable(int cell) const { return cell >= 0 && walk_[cell] != 0; }
    bool WalkableXZ(int i, int j) const;
    Vector2 CellCenter(int cell) const;
    Vector2 ClosestInCell(int cell, const Vector2& p) const;
    int NearestCell(const Vector2& p, float maxDistance, int label, float* outDistance) const;
    bool Trace(const Vector2& from, const Vector2& to, float* blockedAt) const;
    NavResult FindPathFor(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                          bool agentPlan);
    bool AStar(int start, int goal);
    int FieldFor(int goal);  // index into fields_, -1 when this goal is searched instead
    bool BuildField(int goal, std::vector<uint16_t>& cost);
    bool FollowField(const std::vector<uint16_t>& cost, int start, int goal);
    void PullString(const Vector2& start, const Vector2& end, std::vector<Vector3>& corners);
    Vector2 MoveClamped(const Vector2& from, const Vector2& to) const;
    Vector3 ToWorld(const Vector2& p) const { return {p.x, floorY_, p.y}; }

    World& world_;

    // The baked floor: row-major cells, cell (i, j) spans x in [originX + i·cell, …).
    float cellSize_ = 0.2f;
    float agentRadius_ = 0.35f;
    float floorY_ = 0;
    Vector2 origin_{0.0f};
    int width_ = 0;
    int height_ = 0;
    int walkableCount_ = 0;
    std::vector<uint8_t> walk_;
    std::vector<int32_t> label_;  // connected part of the floor, 0 for blocked cells

    std::vector<uint8_t> moves_;  // per cell, bit k: the step to neighbour k is allowed

    // A* scratch, sized with the grid and reused by every query.
    struct SearchCell {
        int32_t g;
        int32_t parent;
        uint32_t seen;    // == stamp_ when g and parent belong to this search
        uint32_t closed;  // == stamp_ when expanded in this search
    };
    std::vector<SearchCell> search_;
    uint32_t stamp_ = 0;
    std::vector<uint64_t> open_;  // packed search keys, a min-heap
    std::vector<int32_t> cellPath_;

    // Agents walk to a handful of spots again and again (a shelf, the counter, an exit). A
    // spot asked for twice gets a field of path costs to it over the whole floor, made once
    // per bake; a plan to it then walks downhill in the field instead of searching.
    struct GoalField {
        int32_t goal = -1;  // the goal cell, -1 for a free slot
        uint64_t lastUse = 0;
        bool usable = false;  // false when a cost did not fit (a maze too long): search instead
        std::vector<uint16_t> cost;  // per cell, path cost to the goal; kUnreached off its part
    };
    std::vector<GoalField> fields_;
    std::vector<int32_t> recentGoals_;  // a ring of the goal cells agents planned to lately
    size_t recentNext_ = 0;
    uint64_t fieldClock_ = 0;
    std::vector<int32_t> floodQueue_;

    std::vector<AgentSlot> agents_;
    std::vector<uint32_t> freeSlots_;
    struct PlanRequest {
        uint32_t slot;
        uint64_t ticket;  // stale when the agent asked again or left since
    };
    std::vector<PlanRequest> planQueue_;  // oldest request first
    size_t agentCount_ = 0;
    uint64_t nextTicket_ = 1;
};

}  // namespace sf
