// DeliveryBoyManager: a hired assistant who keeps one shelf stocked. It walks the navigation
// floor between its stock pile and its shelf: at the pile it takes products one every 1.3 s
// (no more than it can carry, nor than the shelf has free slots), at the shelf it puts them
// into the free slots one by one, then walks back. It has no state variable: where its agent
// is sent and the trigger handlers of its reach make the loop.
//
// Invariant: itemCount == Inventory.size(); item 0 stands on SpawnPos, each next on the one
// below it.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class Animator;
class DataManager;
class ItemPositionControl;
class NavMeshAgent;
class ShelfManager;
class SphereCollider;

class DeliveryBoyManager : public Component {
public:
    ProductType deliveryManType = ProductType::Type01;  // the product it restocks
    float mainSpeed = 3;  // walking speed, metres per second; applied at the next turn
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;                     // may be absent
    int itemCount = 0;                            // products carried
    int maxCap = 3;                               // carrying capacity
    Transform* inventory = nullptr;               // where it stands at its pile
    Transform* shelf = nullptr;                   // where it stands at its shelf
    Transform* SpawnPos = nullptr;                // base of the carried stack
    std::vector<ItemPositionControl*> Inventory;  // the carried stack, bottom first
    ItemPositionControl* lastPos = nullptr;       // the top item
    float time = 0;                               // seconds at the pile toward the next product
    ShelfManager* shelfs = nullptr;               // its shelf
    DataManager* data = nullptr;
    SphereCollider* reach = nullptr;  // its reach, on its first child
    float reachScale = 0.275f;        // metres of reach per magnet level
    // What it has done, for reports: products put on its shelf, and unloadings that left the
    // shelf full.
    long long itemsDelivered = 0;
    long long timesFilled = 0;

    // Makes room for the carried stack; the area calls it at its start, as a hire wakes the
    // assistant in the middle of play.
    void Prepare();
    void Awake() override;
    void Start() override;  // to the pile, the animation follows, the hired flag is set
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Sets the reach from the assistants' magnet level.
    void SetMagnet(float level);
    // Puts one new product on top of the carried stack.
    void Spawn();
    // Unloads onto the shelf, one product every 0.1 s.
    Routine MoveItem(ShelfManager* target);
    // Re-stacks the carried items after the bottom one was taken.
    void RearrangeList();
    // Every frame's end: the walk cycle follows the agent's real speed.
    Routine MatchAnimationWithSpeed();

    void Inspect(Inspector& v) override;

private:
    void WalkTo(Transform* spot);
    void StandAtShelf(GameObject& volume);
    bool unloading_ = false;
};

}  // namespace sf
