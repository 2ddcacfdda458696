// CustomerController: one pooled customer's visit. It walks to its shelf's stand point, waits
// there until the shelf can give it what it wants, takes the items into its bag, walks to the
// cash counter and joins the queue, pays three bills when served, walks out and goes back to
// the customer pool. Each walk is a timed routine that looks at the customer's position once
// a frame; a navigation agent does the walking.
//
// Flags by stage:        isEmpty  isCash  isaddToCounter
//   to the shelf, waiting  true    false   false
//   receiving items        false   false   false
//   to the counter         false   true    false
//   queued                 false   true    true
//   served, walking out    false   false   true
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace sf {

class Animator;
class CashCounterManager;
class Image;
class NavMeshAgent;
class ShelfManager;

class CustomerController : public Component {
public:
    NavMeshAgent* agent = nullptr;     // walks the customer: speed 3.5 walking, 0 standing
    Transform* destination = nullptr;  // the point it walks to now
    Transform* exitPoint = nullptr;    // where it leaves the shop
    CashCounterManager* cashCounterManager = nullptr;  // where it pays
    float distance = 0;             // the last measured distance to destination, metres
    bool isEmpty = false;           // from entering until the shelf starts giving it items
    bool isCash = false;            // from setting off to the counter until it is served
    bool isaddToCounter = false;    // it has joined the counter's queue
    ShelfManager* shelf = nullptr;  // the shelf it buys from
    int demand = 0;                 // how many items it wants

    // The walk animation's parameter, looked up once for all customers.
    static const int ANIMATOR_PARAM_WALK_SPEED;

    // The two looks, their animations and their bags; one is chosen each time it enters.
    GameObject* MaleCustomer = nullptr;
    Animator* MaleCustomerAnimator = nullptr;
    GameObject* MaleCustomerBag = nullptr;
    GameObject* FemaleCustomer = nullptr;
    Animator* FemaleCustomerAnimator = nullptr;
    GameObject* FemaleCustomerBag = nullptr;
    GameObject* currentBag = nullptr;  // the bag of the chosen look
    Animator* anim = nullptr;          // the animations of the chosen look

    bool inUse = false;             // pool flag
    Image* DemandSprite = nullptr;  // the picture of its product above its head

    // Starts a visit; the placer has set exitPoint, cashCounterManager, shelf and demand.
    void EnableCustomer(Transform* destination);
    // Sends the agent to the point's position plus the offset.
    void SetDestination(Transform* destinationPos, const Vector3& offset);

    // The three walks, each a routine that looks once a frame.
    // To the shelf's stand point, then waits there until the shelf can give it its demand.
    Routine MoveToShelf(Transform* selfPosition);
    // With the full bag to the counter, into its queue; started by the shelf after giving.
    Routine MoveToCashCounter();
    // Out to the exit and back into the pool; started by the counter when it serves.
    Routine MoveToExit();

    // Puts its payment, three bills, on the counter's desk.
    void SpawnMoney();

    void Inspect(Inspector& v) override;

private:
    void ChooseLook();
    void SetWalkAnimation();
    void Face(const Vector3& point);
    void ShowDemand(bool show);
    bool ShelfOpen() const;
    void ReturnToPool();

    struct CounterWalk;

    float stoppingDistance = 3;      // arrived at the counter below this, at the shelf 0.5 less
    uint32_t visit_ = 0;             // counts visits, so a late delayed call knows its own
    RoutineHandle giving_;           // the shelf's hand-over, run on this customer
    bool walkingToCounter_ = false;  // a walk to the counter is under way
};

}  // namespace sf
