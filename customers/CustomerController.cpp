#include "customers/CustomerController.h"

#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "money/MoneyManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Inspector.h"
#include "platform/NavMeshAgent.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

const int CustomerController::ANIMATOR_PARAM_WALK_SPEED = Animator::StringToHash("speed");

namespace {

constexpr float kWalkSpeed = 3.5f;
constexpr float kShelfSlack = 0.5f;   // stands at the shelf this much closer than at the counter
constexpr float kDemandDelay = 3.0f;  // seconds waited before the demand picture shows
constexpr float kExitReach = 5.0f;    // back to the pool this close to the exit
constexpr float kExitCheck = 0.25f;   // seconds between looks on the way out
constexpr int kBillsPerCustomer = 3;  // whatever it bought
constexpr float kBillRise = 0.5f;     // bills appear above the customer
constexpr float kBagScale = 1.5f;

}  // namespace

// Keeps walkingToCounter_ set while a walk's frame is alive, also when the walk is stopped.
// The walk may belong to another object and outlive the customer (a scene unloading), so
// the customer is reached through a handle.
struct CustomerController::CounterWalk {
    explicit CounterWalk(CustomerController& c) : customer(&c) { c.walkingToCounter_ = true; }
    ~CounterWalk() {
        if (CustomerController* c = customer.Get()) c->walkingToCounter_ = false;
    }
    CounterWalk(const CounterWalk&) = delete;
    CounterWalk& operator=(const CounterWalk&) = delete;
    Handle<CustomerController> customer;
};

void CustomerController::EnableCustomer(Transform* destinationPoint) {
    gameObject->SetActive(true);
    destination = destinationPoint;
    ++visit_;
    ChooseLook();
    if (currentBag) currentBag->transform.SetLocalScale(Vector3(0.0f));  // enters without a bag
    isEmpty = true;
    isCash = false;
    isaddToCounter = false;
    ShowDemand(false);
    if (!shelf) {
        WiringFault("customer", "'" + gameObject->name + "' was sent in without a shelf");
        ReturnToPool();
        return;
    }
    ++shelf->currentLimit;
    if (destination) StartRoutine(MoveToShelf(destination));
}

void CustomerController::ChooseLook() {
    const bool female = GetWorld().random.Range(0, 2) == 0;
    if (FemaleCustomer) FemaleCustomer->SetActive(female);
    if (MaleCustomer) MaleCustomer->SetActive(!female);
    anim = female ? FemaleCustomerAnimator : MaleCustomerAnimator;
    currentBag = female ? FemaleCustomerBag : MaleCustomerBag;
}

void CustomerController::SetDestination(Transform* destinationPos, const Vector3& offset) {
    destination = destinationPos;
    if (!destinationPos || !agent) {
        WiringFault("customer", "'" + gameObject->name + "' has no agent or no point to walk to");
        return;
    }
    agent->SetDestination(destinationPos->Position() + offset);
}

Routine CustomerController::MoveToShelf(Transform* selfPosition) {
    SetDestination(selfPosition, Vector3(0.0f));
    if (agent) agent->speed = kWalkSpeed;
    const uint32_t visit = visit_;
    bool demandTimerStarted = false;
    while (isEmpty) {
        co_await EndOfFrame{};
        if (!ShelfOpen() || !destination || !agent) {
            // The shelf went away while it waited: it leaves with nothing.
            isEmpty = false;
            ShowDemand(false);
            if (shelf) --shelf->currentLimit;
            StartRoutine(MoveToExit());
            co_return;
        }
        distance = glm::distance(transform().Position(), destination->Position());
        if (distance < stoppingDistance - kShelfSlack) {
            Face(destination->Position());
            agent->speed = 0;
            if (!demandTimerStarted) {
                demandTimerStarted = true;
                GetWorld()
                    .Tweens()
                    .DelayedCall(kDemandDelay,
                                 [this, visit] {
                                     if (visit_ == visit && isEmpty && inUse) ShowDemand(true);
                                 })
                    .SetLink(this);
            }
            if (shelf->count >= demand && shelf->canGive && !shelf->isOccupied) {
                isEmpty = false;
                ShowDemand(false);
                giving_ = StartRoutine(shelf->Give(demand, this));
            }
        } else {
            agent->speed = kWalkSpeed;  // not there yet, or pushed away
        }
        SetWalkAnimation();
        if (DemandSprite && DemandSprite->gameObject->ActiveSelf())
            if (Camera* cam = Camera::Main(GetWorld()))
                DemandSprite->transform().SetRotation(cam->transform().Rotation());
    }
    // Receiving; the shelf sends it on when it has given everything.
    while (!isCash) {
        co_await EndOfFrame{};
        SetWalkAnimation();
        // A shelf switched off meanwhile cannot send it on: it goes to pay by itself.
        if (!ShelfOpen() && !GetWorld().Routines().IsRunning(giving_))
            StartRoutine(MoveToCashCounter());
    }
    // The walk to the counter belongs to the shelf and stops with it; take it over then.
    if (!cashCounterManager) co_return;  // said so once already; nowhere to walk to
    while (!isaddToCounter) {
        co_await EndOfFrame{};
        if (!walkingToCounter_) StartRoutine(MoveToCashCounter());
    }
}

Routine CustomerController::MoveToCashCounter() {
    const CounterWalk walking(*this);
    isCash = true;
    if (!cashCounterManager) {
        WiringFault("customer", "'" + gameObject->name + "' has no cash counter to pay at");
        co_return;
    }
    SetDestination(&cashCounterManager->transform(), Vector3(0.0f));
    if (agent) agent->speed = kWalkSpeed;
    if (currentBag) {
        TweenManager& tweens = GetWorld().Tweens();
        tweens.Scale(currentBag, kBagScale, 0.15f).SetEase(Ease::Linear);
        tweens.PunchScale(currentBag, Vector3(0.2f), 0.5f, 10, 1).SetDelay(0.2f);
    }
    while (!isaddToCounter) {
        co_await EndOfFrame{};
        const Vector3 counter = cashCounterManager->transform().Position();
        distance = glm::distance(transform().Position(), counter);
        if (distance < stoppingDistance) {
            Face(counter);
            if (agent) agent->speed = 0;
            isaddToCounter = true;
            cashCounterManager->AddCustomer(this);
            if (cashCounterManager->isCashier) StartRoutine(cashCounterManager->GetCash());
        }
        SetWalkAnimation();
    }
    while (isCash) {  // until the counter has served it
        co_await EndOfFrame{};
        SetWalkAnimation();
    }
}

Routine CustomerController::MoveToExit() {
    if (!exitPoint || !agent) {
        WiringFault("customer", "'" + gameObject->name +
                                    "' cannot walk out; it goes straight back to the pool");
        ReturnToPool();
        co_return;
    }
    SetDestination(exitPoint, Vector3(0.0f));
    if (agent) agent->speed = kWalkSpeed;
    distance = glm::distance(transform().Position(), exitPoint->Position());
    while (distance > kExitReach) {
        if (!inUse) co_return;  // already put back by someone else
        distance = glm::distance(transform().Position(), exitPoint->Position());
        SetWalkAnimation();
        co_await WaitForSeconds{kExitCheck};
    }
    ReturnToPool();
}

void CustomerController::SpawnMoney() {
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (!pools || !pools->moneyPooler || !cashCounterManager) {
        WiringFault("customer",
                    "'" + gameObject->name + "' has no bill pool or counter to pay with");
        return;
    }
    const Vector3 above = transform().Position() + Vector3(0, kBillRise, 0);
    for (int i = 0; i < kBillsPerCustomer; ++i) {
        MoneyManager* bill = pools->moneyPooler->PoolAItem();
        bill->gameObject->SetActive(true);
        bill->transform().SetPositionAndRotation(above, Quaternion(1, 0, 0, 0));
        cashCounterManager->AddMoney(bill);
    }
}

void CustomerController::SetWalkAnimation() {
    if (anim && agent) anim->SetFloat(ANIMATOR_PARAM_WALK_SPEED, glm::length(agent->velocity()));
}

void CustomerController::Face(const Vector3& point) {
    Vector3 level = point;
    level.y = transform().Position().y;  // turn about the vertical only
    transform().LookAt(level);
}

void CustomerController::ShowDemand(bool show) {
    if (DemandSprite) DemandSprite->gameObject->SetActive(show);
}

bool CustomerController::ShelfOpen() const {
    return shelf && shelf->gameObject->ActiveInHierarchy();
}

void CustomerController::ReturnToPool() {
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (pools && pools->customerPooler)
        pools->customerPooler->PutBackAItem(this);
    else
        gameObject->SetActive(false);
}

void CustomerController::Inspect(Inspector& v) {
    v.Field("inUse", inUse);
    v.Field("isEmpty", isEmpty);
    v.Field("isCash", isCash);
    v.Field("isaddToCounter", isaddToCounter);
    v.Field("demand", demand);
    v.Field("distance", distance);
    v.Field("shelf", shelf);
    v.Field("destination", destination);
    v.Field("exitPoint", exitPoint);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("look", currentBag == FemaleCustomerBag ? "female" : "male");
}

}  // namespace sf
