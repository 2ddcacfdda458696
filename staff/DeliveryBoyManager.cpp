#include "staff/DeliveryBoyManager.h"

#include <cmath>

#include "core/DataManager.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/NavMeshAgent.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "store/CarriedStack.h"
#include "store/InventoryManager.h"
#include "store/ItemPoolControl.h"
#include "store/ItemPositionControl.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {
constexpr int kShelfLayer = 6;
constexpr int kPileLayer = 11;
constexpr float kTakeSeconds = 1.3f;     // one product from the pile
constexpr float kBetweenItems = 0.1f;    // between two products put on the shelf
constexpr float kAfterUnloading = 0.5f;  // standing at the shelf before walking back
constexpr int kFewestToUnload = 2;       // fewer carried are not worth unloading
constexpr float kAtSpot = 0.6f;          // metres from its shelf's spot that count as there
constexpr size_t kMostCarried = 32;      // room in the carried stack
}  // namespace

void DeliveryBoyManager::Prepare() {
    if (Inventory.capacity() >= kMostCarried) return;
    Inventory.reserve(kMostCarried);
    // The carried stack is parented there.
    if (SpawnPos) SpawnPos->ReserveChildren(SpawnPos->ChildCount() + kMostCarried);
}

void DeliveryBoyManager::Awake() {
    Prepare();
    if (!agent) agent = GetComponent<NavMeshAgent>();
}

void DeliveryBoyManager::Start() {
    WalkTo(inventory);
    StartRoutine(MatchAnimationWithSpeed());
    if (data) data->AssistantHired(deliveryManType) = true;
}

void DeliveryBoyManager::SetMagnet(float level) {
    if (reach) reach->radius = level * reachScale;
}

void DeliveryBoyManager::WalkTo(Transform* spot) {
    if (!agent) return;
    agent->speed = mainSpeed;
    if (!spot) return;
    const Vector3 to = spot->Position();
    // Asked every physics step while it stands in its pile with full hands: plan once.
    if (agent->hasPath() || agent->pathPending())
        if (SqrMagnitude(agent->destination() - to) < 1e-6f) return;
    agent->SetDestination(to);
}

void DeliveryBoyManager::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject;
    if (go->layer != kShelfLayer) return;
    if (itemCount < kFewestToUnload) {
        WalkTo(inventory);
        return;
    }
    auto* target = go->GetComponent<ShelfManager>();
    if (target && target->productType == deliveryManType && !unloading_)
        StartRoutine(MoveItem(target));
}

void DeliveryBoyManager::OnTriggerStay(Collider& other) {
    GameObject* go = other.gameObject;
    if (go->layer == kShelfLayer) {
        StandAtShelf(*go);
        return;
    }
    if (go->layer != kPileLayer || unloading_) return;
    auto* pile = go->GetComponent<InventoryManager>();
    if (!pile || pile->productType != deliveryManType) return;
    const int room = shelfs ? shelfs->Capacity() - shelfs->count : 0;
    if (itemCount < maxCap && itemCount < room) {
        if (agent) agent->speed = 0;  // stands while it takes
        time += GetWorld().time.fixedDeltaTime;
        if (time > kTakeSeconds) {
            time = 0;
            Spawn();
            itemCount = static_cast<int>(Inventory.size());
        }
    } else {
        WalkTo(shelf);
    }
}

// Where a pile and a shelf stand close, the reach can stay in the shelf's trigger all the way
// from the pile and back, so no new entering turns it round: arriving at the shelf's spot
// does the same, unloading what it carries or, with fewer than two, going back to the pile.
void DeliveryBoyManager::StandAtShelf(GameObject& volume) {
    if (unloading_ || !agent || !shelf) return;
    if (agent->hasPath() || agent->pathPending()) return;  // still on the way
    const Vector3 d = transform().Position() - shelf->Position();
    if (d.x * d.x + d.z * d.z > kAtSpot * kAtSpot) return;
    auto* target = volume.GetComponent<ShelfManager>();
    if (!target || target->productType != deliveryManType) return;
    if (itemCount < kFewestToUnload)
        WalkTo(inventory);
    else
        StartRoutine(MoveItem(target));
}

void DeliveryBoyManager::OnTriggerExit(Collider& other) {
    GameObject* go = other.gameObject;
    if (go->layer != kPileLayer) return;
    auto* pile = go->GetComponent<InventoryManager>();
    if (!pile || pile->productType != deliveryManType) return;
    time = 0;  // a product half-taken is not kept
    if (agent) agent->speed = mainSpeed;
}

void DeliveryBoyManager::Spawn() {
    ItemPoolControl* pools = ItemPoolControl::Instance;
    if (!pools || !SpawnPos) return;
    ItemPositionControl* item = pools->PoolAItem(deliveryManType);
    if (!item) return;
    const Quaternion facing = transform().Rotation();
    item->transform().SetParent(SpawnPos, false);
    if (Inventory.empty()) {
        item->transform().SetPositionAndRotation(SpawnPos->Position(), facing);
    } else {
        // The new item stands on the top one by their markers, read at full size since the
        // top may still be popping in. All items of a product share the template's markers.
        const ItemPositionControl* top = Inventory.back();
        auto mid = [](const ItemPositionControl& i) {
            if (!i.LowerPosition || !i.UpperPosition) return 0.0f;
            return (i.LowerPosition->LocalPosition().y + i.UpperPosition->LocalPosition().y) / 2;
        };
        auto centre = [](const ItemPositionControl& i) {
            return i.PositionCollider ? i.PositionCollider->center.y : 0.0f;
        };
        const Vector3 below = top->transform().Position();
        const float y = below.y + mid(*top) + centre(*top) + mid(*item) - centre(*item);
        item->transform().SetPositionAndRotation({below.x, y, below.z}, facing);
    }
    GetWorld().Tweens().Scale(item->gameObject, 1.0f, 0.2f).SetEase(Ease::OutBack);
    item->gameObject->SetActive(true);
    Inventory.push_back(item);
    lastPos = item;
}

void DeliveryBoyManager::RearrangeList() {
    if (SpawnPos) StackOnBase(Inventory, *SpawnPos);
}

Routine DeliveryBoyManager::MoveItem(ShelfManager* target) {
    unloading_ = true;
    target->BeginFilling();
    if (agent) agent->speed = 0;
    // The count is read afresh for every item: the player or a customer may have changed it.
    while (!Inventory.empty() && target->count < target->Capacity()) {
        ItemPositionControl* item = Inventory.front();
        Inventory.erase(Inventory.begin());
        if (target->PlaceItem(item)) ++itemsDelivered;
        RearrangeList();
        itemCount = static_cast<int>(Inventory.size());
        co_await WaitForSeconds{kBetweenItems};
    }
    lastPos = Inventory.empty() ? nullptr : Inventory.back();
    if (target->count >= target->Capacity()) ++timesFilled;
    co_await WaitForSeconds{kAfterUnloading};
    target->EndFilling();
    unloading_ = false;
    WalkTo(inventory);
}

Routine DeliveryBoyManager::MatchAnimationWithSpeed() {
    while (true) {
        co_await EndOfFrame{};
        if (!anim || !agent) continue;
        const Vector3 v = agent->velocity();
        const float s = std::sqrt(v.x * v.x + v.z * v.z);
        anim->speed = mainSpeed > 0 ? s / mainSpeed : 0;
        anim->SetFloat("speed", s);
    }
}

void DeliveryBoyManager::Inspect(Inspector& v) {
    v.Field("deliveryManType", deliveryManType);
    v.Field("mainSpeed", mainSpeed);
    v.Field("maxCap", maxCap);
    v.Field("itemCount", itemCount);
    v.Field("time", time);
    v.Field("unloading", unloading_);
    v.Field("itemsDelivered", itemsDelivered);
    v.Field("timesFilled", timesFilled);
    v.Field("shelfs", shelfs ? shelfs->gameObject : nullptr);
    v.Field("reach", reach ? reach->radius : 0.0f);
}

}  // namespace sf
