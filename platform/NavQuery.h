// NavQuery: questions asked of the baked floor, Detour's query part. Paths are found with A*
// over the cells (8 neighbours, no cutting past blocked corners) and pulled straight into
// lines between corners; frequent goals get goal fields, so that agents walking there
// again follow the field downhill instead of searching. Results carry a status with detail
// bits.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sf {

class NavFloor;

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

class NavQuery {
public:
    // Goal fields kept per bake: a full shop's customers' spots, the counter, the exits and
    // the eight assistants' piles and shelves.
    static constexpr size_t kGoalFields = 40;

    explicit NavQuery(const NavFloor& floor) : floor_(floor) {}

    // Forgets the goal fields of the floor before and sizes the search for the new one.
    void OnFloorBaked();

    // Points are taken on the floor plane (y is ignored, results carry the floor's y).
    // Fills corners with the path from `from` to `to`, both ends included. With goalFields
    // (agents' plans) a goal asked for often is served from its field.
    NavResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                       bool goalFields = false);
    int GoalFieldCount() const;  // fields in use, for tests and reports
    // Nearest walkable point within maxDistance; false when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, NavHit& out) const;
    // Walks the straight line on the floor; true when something blocks it before `to`, with
    // `hit` at the last walkable point. False (and `hit` at `to`) when the way is clear.
    bool Raycast(const Vector3& from, const Vector3& to, NavHit& hit) const;
    bool HasLineOfSight(const Vector3& from, const Vector3& to) const;
    bool IsWalkable(const Vector3& point) const;

private:
    bool AStar(int start, int goal);
    int FieldFor(int goal);  // index into fields_, -1 when this goal is searched instead
    bool BuildField(int goal, std::vector<uint16_t>& cost);
    bool FollowField(const std::vector<uint16_t>& cost, int start, int goal);
    void PullString(const Vector2& start, const Vector2& end, std::vector<Vector3>& corners);

    const NavFloor& floor_;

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
};

}  // namespace sf
