/*
 * Moves items between the pools, the shelf's slots and customers. Start stocks the shelf from
 * ItemPoolControl, PlaceItem adds carried items, and Give takes them off and returns each to its
 * pool after its flight. Items are added and removed only at the end of Inventory, with count
 * changed alongside, which keeps item k at slot k. Fillers bracket their work with BeginFilling
 * and EndFilling; these only set canGive, and Give does not test it.
 */
#include "store/ShelfManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/Products.h"
#include "customers/CustomerController.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "store/ItemPoolControl.h"
#include "store/ItemPositionControl.h"

namespace sf {

namespace {
constexpr float kServeDelay = 0.5f;  // before the first item is handed over
constexpr float kBetweenItems = 0.1f;
constexpr float kAfterServing = 1.0f;  // before the customer walks to the counter
constexpr float kItemFlight = 1.0f;    // an item's flight into the customer's bag
constexpr float kItemRise = 2.0f;
constexpr float kPlaceSeconds = 0.5f;  // an item's move onto its slot when filling
}  // namespace

void ShelfManager::Prepare() {
    const auto capacity = static_cast<size_t>(Capacity());
    // A repeated call stops here, so room for the children is not reserved twice.
    if (Inventory.capacity() >= capacity) return;
    Inventory.reserve(capacity);
    transform().ReserveChildren(transform().ChildCount() + capacity);  // the items stand here
}

void ShelfManager::Start() {
    InitialObjectSpawn();
    canGive = true;
    isOccupied = false;
    maxLimit = 3;
    currentLimit = 0;
    if (DataManager* d = data ? data : DataManager::Instance) {
        d->ShelfUnlocked(productType) = true;
        d->UpdateAssistantUnlockPanel();
    }
}

std::string ShelfManager::CountKey() const {
    const DataManager* d = data ? data : DataManager::Instance;
    if (!d) return {};  // no area, no key: guessing one could overwrite another area's count
    return Keys::ShelfItems[ProductIndex(productType)].For(d->areaNumber);
}

// The caller must make sure that count is below the capacity, as the slot is indexed unchecked.
void ShelfManager::PutOnShelf(ItemPositionControl* item) {
    Transform& slot = *allChildren[static_cast<size_t>(count)];
    // Give shrinks items to nothing before they return to the pool, so a reused one needs its full
    // size back.
    item->transform().SetLocalScale(Vector3(1.0f));
    item->gameObject->SetActive(true);
    item->transform().SetParent(&transform());
    item->transform().SetPositionAndRotation(slot.Position(), slot.Rotation());
    Inventory.push_back(item);
    ++count;
}

void ShelfManager::InitialObjectSpawn() {
    if (initialItemSpawned) return;
    initialItemSpawned = true;
    Inventory.clear();
    count = 0;
    const int capacity = Capacity();
    Prepare();
    defaultNumberofItem = capacity / 2;
    ItemPoolControl* pools = ItemPoolControl::Instance;
    if (!pools) return;
    auto fill = [&](int n) {
        for (int i = 0; i < n && count < capacity; ++i)
            if (ItemPositionControl* item = pools->PoolAItem(productType)) PutOnShelf(item);
    };
    fill(defaultNumberofItem);
    const std::string key = CountKey();
    const int saved = key.empty() ? 0 : GetWorld().GetServices().Prefs().GetInt(key, 0);
    // The shelf may have fewer slots than the saved count.
    currentNumberofItem = std::min(saved, capacity);
    // A restored shelf starts two short of what it held, so there is something to do at once.
    const int extra = currentNumberofItem - defaultNumberofItem - 2;
    // With 12 slots the first fill places 6; a saved 11 gives 11 - 6 - 2 = 3 more, so 9 stand. A
    // saved 8 or less adds nothing.
    if (extra >= 1) fill(extra);
}

// Serving three items takes 0.5 + 3 * 0.1 + 1.0 = 1.8 seconds. If the shelf runs out early, the
// customer gets fewer items and still goes on to the counter.
Routine ShelfManager::Give(int number, CustomerController* customer) {
    isOccupied = true;
    co_await WaitForSeconds{kServeDelay};
    TweenManager& tweens = GetWorld().Tweens();
    for (int i = 0; i < number && !Inventory.empty(); ++i) {
        ItemPositionControl* item = Inventory.back();
        Inventory.pop_back();
        item->transform().SetParent(&customer->transform());
        // The target is fixed here, so the item flies to where the customer stands now.
        const Vector3 bag = customer->transform().Position() + Vector3(0, kItemRise, 0);
        // Instance is read again when the flight ends, as the pools may be gone by then.
        tweens.Move(item->gameObject, bag, kItemFlight).OnComplete([item] {
            if (ItemPoolControl::Instance) ItemPoolControl::Instance->PutBackItem(item);
        });
        // The shrink ends 0.7 seconds into the one-second flight, so the item has vanished before
        // it is returned.
        tweens.Scale(item->gameObject, 0.0f, 0.2f).SetEase(Ease::InBack).SetDelay(0.5f);
        --count;
        co_await WaitForSeconds{kBetweenItems};
    }
    co_await WaitForSeconds{kAfterServing};
    --currentLimit;
    if (gameObject->ActiveInHierarchy()) StartRoutine(customer->MoveToCashCounter());
    isOccupied = false;
}

bool ShelfManager::PlaceItem(ItemPositionControl* item) {
    if (!item || count >= Capacity()) return false;
    Transform& slot = *allChildren[static_cast<size_t>(count)];
    item->transform().SetParent(&transform());
    GetWorld().Tweens().Move(item->gameObject, slot.Position(), kPlaceSeconds);
    item->transform().SetRotation(slot.Rotation());
    Inventory.push_back(item);
    // Count rises at once, not when the move ends, so the next item aims for the next slot.
    ++count;
    return true;
}

void ShelfManager::BeginFilling() {
    ++fillers_;
    canGive = false;
}

void ShelfManager::EndFilling() {
    // With two fillers, the first to end leaves one and canGive stays false. The check keeps an
    // unmatched call from taking the number below zero.
    if (fillers_ > 0) --fillers_;
    canGive = fillers_ == 0;
}

void ShelfManager::SaveItemCount() {
    const std::string key = CountKey();
    if (key.empty()) {
        LogLine("shelf", "the " + std::string(ProductTypeName(productType)) +
                             " shelf has no area state; its count of " +
                             std::to_string(Inventory.size()) + " is not saved");
        return;
    }
    GetWorld().GetServices().Prefs().SetInt(key, static_cast<int32_t>(Inventory.size()));
}

void ShelfManager::Inspect(Inspector& v) {
    v.Field("productType", productType);
    v.Field("count", count);
    v.Field("capacity", Capacity());
    v.Field("canGive", canGive);
    v.Field("fillers", fillers_);
    v.Field("isOccupied", isOccupied);
    v.Field("maxLimit", maxLimit);
    v.Field("currentLimit", currentLimit);
    v.Field("Inventory", static_cast<long long>(Inventory.size()));
    v.Field("defaultNumberofItem", defaultNumberofItem);
    v.Field("currentNumberofItem", currentNumberofItem);
    v.Field("getPos", getPos);
}

}  // namespace sf
