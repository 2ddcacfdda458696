// NavCrowd: the agents walking the floor, DetourCrowd's way. A NavMeshAgent component holds
// a handle and submits requests; Update plans a bounded number of paths, walks every agent
// along its path, keeps agents from standing on each other and writes their transforms,
// once a frame before Update callbacks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/NavQuery.h"
#include "platform/SlotMap.h"

namespace sf {

class NavFloor;
class NavMeshAgent;
class NavCrowd;

using NavAgentHandle = SlotId<NavCrowd>;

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

class NavCrowd {
public:
    NavCrowd(const NavFloor& floor, NavQuery& query);

    // Tuning.
    int maxPlansPerFrame = 8;         // path plans served per frame; the rest wait a frame
    float separationStrength = 4.0f;  // share of an overlap between agents undone per second; 0 off
    float maxSeparationSpeed = 1.5f;  // metres per second an agent is pushed at most

    // Every agent is placed on a newly baked floor and plans again.
    void OnFloorBaked();

    // Agents; NavMeshAgent calls these through NavigationSystem.
    NavAgentHandle Add(NavMeshAgent& owner);
    void Remove(NavAgentHandle handle);
    bool IsValid(NavAgentHandle handle) const { return ids_.IsValid(handle); }
    const NavAgentState* Agent(NavAgentHandle handle) const;
    size_t Count() const { return ids_.LiveCount(); }
    // Asks for a path to `target`, planned during the next Update.
    bool RequestMove(NavAgentHandle handle, const Vector3& target);
    // Drops the path; the agent stands where it is.
    void ResetMove(NavAgentHandle handle);
    // Moves the agent to `point` at once, standing; snapped onto the floor at the next update.
    bool Warp(NavAgentHandle handle, const Vector3& point);

    // Once a frame with the game delta.
    void Update(float dt);

private:
    struct AgentSlot {
        NavMeshAgent* owner = nullptr;  // null exactly when the slot is free
        NavAgentState state;
        Vector3 target{0.0f};       // the requested destination
        Vector2 position{0.0f};     // x, z where the crowd last put the agent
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

    const NavFloor& floor_;
    NavQuery& query_;
    SlotMap<NavCrowd> ids_;
    std::vector<AgentSlot> agents_;  // by slot of ids_; made ahead of it
    struct PlanRequest {
        uint32_t slot;
        uint64_t ticket;  // stale when the agent asked again or left since
    };
    std::vector<PlanRequest> planQueue_;  // oldest request first
    struct NearAgent {                    // an agent on the floor, as the separation reads it
        Vector2 position;
        Vector2 pathEnd;
        float radius;
        uint32_t slot;
    };
    std::vector<NearAgent> near_;     // this frame's agents on the floor, in slot order
    std::vector<uint32_t> order_;     // near_ by x, for the sweep
    std::vector<uint64_t> contacts_;  // pairs of near_ in reach, lower index high
    uint64_t nextTicket_ = 1;
};

}  // namespace sf
