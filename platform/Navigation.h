// Navigation: the walkable floor of the loaded scene and the agents that walk it.
//
// The floor is baked into a grid when a scene has loaded: cells inside a NavMeshSurface are
// walkable unless they lie within one agent radius of an obstacle (a solid collider that
// does not move by itself, or a NavMeshObstacle, switched on or not). Paths are found with
// A* over the cells (8 neighbours, no cutting past blocked corners) and pulled straight, so
// they are lines between corners. Everything is deterministic and small enough for the
// browser build; Recast/Detour serves only as the yardstick in bench/NavigationBench.cpp.
//
// Split as Recast/Detour split it: NavFloor holds the baked grid (built in NavBake.cpp),
// NavQuery answers path and point queries and keeps the goal fields, NavCrowd owns the
// agents. Agents live in the crowd, Detour's way: a NavMeshAgent component holds a handle
// and submits requests; Update moves every agent's transform once a frame, before Update
// callbacks. NavigationSystem is the one door the rest of the engine and the game use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/NavCrowd.h"
#include "platform/NavFloor.h"
#include "platform/NavQuery.h"

namespace sf {

class World;
class Scene;
class NavMeshAgent;

class NavigationSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The parts, for engine code that needs more than this door.
    const NavFloor& Floor() const { return floor_; }
    NavQuery& Query() { return query_; }
    NavCrowd& Crowd() { return crowd_; }

    // Building.
    // Bakes the floor of a freshly loaded scene; agents are placed and re-planned on it.
    void Build(Scene& scene);
    // Bakes the active scene again, after obstacles were switched on or moved.
    void Rebuild();
    bool HasMesh() const { return floor_.HasMesh(); }
    float CellSize() const { return floor_.CellSize(); }
    float AgentRadius() const { return floor_.AgentRadius(); }
    float FloorHeight() const { return floor_.FloorHeight(); }
    int WalkableCellCount() const { return floor_.WalkableCellCount(); }

    // Queries; points are taken on the floor plane (y is ignored, results carry the floor's y).
    // Fills corners with the path from `from` to `to`, both ends included.
    NavResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
        return query_.FindPath(from, to, corners);
    }
    // Goal fields in use (agents' frequent destinations), for tests and reports.
    int GoalFieldCount() const { return query_.GoalFieldCount(); }
    // Nearest walkable point within maxDistance; false when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, NavHit& out) const {
        return query_.SamplePosition(point, maxDistance, out);
    }
    // Walks the straight line on the floor; true when something blocks it before `to`, with
    // `hit` at the last walkable point. False (and `hit` at `to`) when the way is clear.
    bool Raycast(const Vector3& from, const Vector3& to, NavHit& hit) const {
        return query_.Raycast(from, to, hit);
    }
    bool HasLineOfSight(const Vector3& from, const Vector3& to) const {
        return query_.HasLineOfSight(from, to);
    }
    bool IsWalkable(const Vector3& point) const { return query_.IsWalkable(point); }

    // Agents; NavMeshAgent calls these.
    NavAgentHandle AddAgent(NavMeshAgent& owner) { return crowd_.Add(owner); }
    void RemoveAgent(NavAgentHandle handle) { crowd_.Remove(handle); }
    bool IsValid(NavAgentHandle handle) const { return crowd_.IsValid(handle); }
    const NavAgentState* Agent(NavAgentHandle handle) const { return crowd_.Agent(handle); }
    size_t AgentCount() const { return crowd_.Count(); }
    // Asks for a path to `target`, planned during the next Update.
    bool RequestMove(NavAgentHandle handle, const Vector3& target) {
        return crowd_.RequestMove(handle, target);
    }
    // Drops the path; the agent stands where it is.
    void ResetMove(NavAgentHandle handle) { crowd_.ResetMove(handle); }
    // Moves the agent to `point` at once, standing; it is snapped onto the floor at the
    // next update.
    bool Warp(NavAgentHandle handle, const Vector3& point) { return crowd_.Warp(handle, point); }

    // Once a frame with the game delta, before Update callbacks.
    void Update(float dt) { crowd_.Update(dt); }

private:
    World& world_;
    NavFloor floor_;  // before the query and the crowd, which hold it
    NavQuery query_;  // before the crowd, which plans with it
    NavCrowd crowd_;

public:
    // Tuning of the crowd (see NavCrowd); after crowd_, which they name.
    int& maxPlansPerFrame = crowd_.maxPlansPerFrame;
    float& separationStrength = crowd_.separationStrength;
    float& maxSeparationSpeed = crowd_.maxSeparationSpeed;
};

}  // namespace sf
