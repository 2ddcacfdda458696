// NavMeshAgent: walks its object over the navigation floor. The navigation system owns the
// agent's record and moves the transform once a frame (kinematic: no physics body needed);
// this component holds the handle, the designer's tuning and the requests.
//
//   agent->speed = 3.5f;
//   agent->SetDestination(shelf->transform().Position());
//   animator->SetFloat("speed", glm::length(agent->velocity()));
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Navigation.h"

namespace sf {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // top speed along the path, metres per second [>= 0]
    float acceleration = 8.0f;      // metres per second squared, also used to brake [> 0]
    float angularSpeed = 120.0f;    // degrees per second the object turns towards its motion
    float stoppingDistance = 0.0f;  // stops this far from the end of its path, metres
    float radius = 0.35f;           // keeps this far from other agents (crowd separation)
    bool updateRotation = true;     // turn the transform to face the way it walks
    bool isStopped = false;         // brakes and stands while set, keeping its path

    // Requests.
    // Sends the agent to `point` (planned during the next navigation update); false when the
    // agent is switched off or the point is not finite.
    bool SetDestination(const Vector3& point);
    // Drops the path and stands still.
    void ResetPath();
    // Moves the agent to `point` at once, dropping its path; snapped onto the floor (if the
    // point is off it) at the next navigation update.
    bool Warp(const Vector3& point);

    // State.
    const Vector3& destination() const { return destination_; }  // the last requested point
    Vector3 velocity() const;                                    // zero once arrived or stopped
    float remainingDistance() const;  // along the path; straight-line while the plan is pending
    bool hasPath() const;             // walking a path that is not finished
    bool pathPending() const;
    NavStatus pathStatus() const;
    Vector3 pathEnd() const;  // where the path ends: the destination or nearest to it
    bool isOnNavMesh() const;
    // Within stopping distance of the path's end and nearly still.
    bool HasArrived() const;
    NavAgentHandle AgentHandle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;

private:
    const NavAgentState* State() const;

    NavAgentHandle handle_;
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;  // kept while switched off, so the walk resumes
};

}  // namespace sf
