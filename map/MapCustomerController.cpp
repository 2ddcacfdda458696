/*
 * Picks a pedestrian's look when it is switched on, then steers it towards destination every frame
 * until it is close enough to vanish. The spawner sets destination before switching it on and gets
 * it back through Release; a pedestrian without a spawner is destroyed instead.
 */
#include "map/MapCustomerController.h"

#include "map/MapCustomerSpawner.h"
#include "platform/Animator.h"
#include "platform/Inspector.h"
#include "platform/NavMeshAgent.h"
#include "platform/World.h"

namespace sf {

namespace {
constexpr float kWalkSpeed = 3.5f;
constexpr float kVanishDistance = 6;  // the door is about this far in front of the building
}  // namespace

int MapCustomerController::ANIMATOR_PARAM_WALK_SPEED = Animator::StringToHash("speed");

void MapCustomerController::OnEnable() {
    // The two looks have to be the first two children; with fewer, nothing is switched and anim
    // keeps its value.
    if (transform().ChildCount() < 2) return;
    // 0 … 100: 51 of the 101 draws choose the second look.
    const bool second = GetWorld().random.Range(0, 101) >= 50;
    GameObject* first = transform().GetChild(0)->gameObject;
    GameObject* other = transform().GetChild(1)->gameObject;
    first->SetActive(!second);
    other->SetActive(second);
    anim = (second ? other : first)->GetComponent<Animator>();
}

void MapCustomerController::Update() {
    if (!destination) return;
    const Vector3 goal = destination->Position();
    if (agent) {
        agent->speed = kWalkSpeed;
        agent->SetDestination(goal);
        if (anim) anim->SetFloat(ANIMATOR_PARAM_WALK_SPEED, glm::length(agent->velocity()));
    }
    const Vector3 here = transform().Position();
    // Height is left out: a goal 3 m away in x and 4 m in z measures 5 and counts as reached,
    // whatever its y.
    distance = glm::length(Vector3(goal.x - here.x, 0, goal.z - here.z));
    if (distance < kVanishDistance) {
        // Comes last in the frame, because Release switches this object off.
        if (spawner)
            spawner->Release(*this);
        else
            GetWorld().Destroy(gameObject);
    }
}

void MapCustomerController::Inspect(Inspector& v) {
    v.Field("distance", distance);
    v.Field("destination", destination ? destination->gameObject : nullptr);
}

}  // namespace sf
