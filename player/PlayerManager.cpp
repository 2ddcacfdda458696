/*
 * Turns the character's trigger contacts into shop work: taking items from piles, filling shelves
 * and trucks, buying shelves and collecting bills. The trigger callbacks sort a contact by layer
 * or tag. Piles, unlock spots and the counter add physics time to a timer until something is due,
 * while shelving, loading and buying run as routines spread over time. These paths share the
 * carried stack, the per-product counters and two timers, so a change to one can affect the
 * others. Tutorial steps are started from the same events, according to the saved step.
 */
#include "player/PlayerManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/SavedRange.h"
#include "core/Tags.h"
#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "customers/CashierPosManager.h"
#include "money/CashManager.h"
#include "money/DisplayMoneyControl.h"
#include "orders/TruckManager.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/GeneralNotificationControl.h"
#include "progression/TutorialManager.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "store/CarriedStack.h"
#include "store/InventoryManager.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"
#include "store/ShelfProductCanvasControl.h"
#include "store/ShelfUnlockManager.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/PlayerUpgradeManager.h"

namespace sf {

namespace {

constexpr float kBetweenItems = 0.1f;    // seconds between two items put on a shelf
constexpr float kCountdownStep = 0.07f;  // seconds per tenth of a price counted down
constexpr float kStepOffShelf = 3.25f;   // the character ends this far from a new shelf
constexpr float kServePace = 0.5f;       // one queued customer served per half second
constexpr float kBillFlight = 0.5f;      // a collected bill's longest flight
constexpr size_t kMostCarried = 64;      // room in the carried stack (the upgrades stop at 20)
const Vector3 kPileNoteOffset{0, 4, -3};

// Parity splits the products into two pick-up channels, A for even types and the other for odd
// ones. Each has its own flag and timer, and TakeStep lets only one of them serve at a time.
bool OnChannelA(ProductType t) {
    return static_cast<int>(t) % 2 == 0;
}  // apple, water, banana, fish

void Feedback(HapticType haptic, SFXType sound) {
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(haptic);
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(sound, 1);
}

}  // namespace

void PlayerManager::Awake() {
    // The scene's values are where the ladders start; a saved value outside what the ladders
    // can reach (a damaged store) is pulled back into range.
    const SaveStore& saves = GetWorld().GetServices().Saves();
    // The scene's values are copied before the saves overwrite them, because they serve as one end
    // of the permitted ranges below.
    const int firstCapacity = capacity;
    const float firstPickUp = pickUpTime, firstRadius = currentRadius;
    capacity = saves.GetInt(Keys::PlayerCapacity.Name(), capacity);
    pickUpTime = saves.GetFloat(Keys::PlayerPickUp.Name(), pickUpTime);
    currentRadius = saves.GetFloat(Keys::PlayerReach.Name(), currentRadius);
    ClampSaved("player", "'PC'", capacity, firstCapacity, PlayerUpgradeManager::kCapacityLimit);
    // Upgrades make the pick-up time shorter, so here the limit is the lower bound and the scene's
    // value the upper one, the reverse of capacity and radius.
    ClampSaved("player", "'PP'", pickUpTime, PlayerUpgradeManager::kPickUpLimit, firstPickUp);
    ClampSaved("player", "'PR'", currentRadius, firstRadius, PlayerUpgradeManager::kMagnetLimit);
    Inventory.reserve(kMostCarried);
    if (SpawnPos) SpawnPos->ReserveChildren(SpawnPos->ChildCount() + kMostCarried);
    if (generalNotification) generalNotification->Prepare();
}

void PlayerManager::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneyIncreased(); });
}

void PlayerManager::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void PlayerManager::Start() {
    InventoryUnlockTimer = 0;
    timeForItemPickUp = 0;
    playtutorialOnce = true;
    // Step 4 is offered once per scene: not again when the saved step is already 4.
    playtutorialtwice = TutorialStep() != 4;
    playerController = GetComponent<PlayerController>();
}

// Reads the saved step afresh on each call, so the checks here follow the tutorial as soon as its
// progress is stored; the key's own default stands in when nothing is saved.
int PlayerManager::TutorialStep() const {
    return GetWorld().GetServices().Saves().GetInt(Keys::TutorialIndex.Name(),
                                                   Keys::TutorialIndex.Int());
}

// A true result also guarantees that data is set, which callers rely on when they read
// data->shelfUnlockNumber without a check of their own.
bool PlayerManager::InFirstArea() const {
    return data && data->areaNumber == 1;
}

void PlayerManager::Update() {
    // The collider is derived from currentRadius and reachScale every frame, so a change to either
    // takes effect without touching the collider; a radius written directly to it would be
    // replaced here.
    const float radius = currentRadius * reachScale;
    if (reach && reach->radius != radius) reach->radius = radius;
}

using P = PlayerManager;
// Position in the table ties a field to its product, so both tables must keep the order of
// ProductType: apple 0, milk 1, water 2 and so on to meat 7. The even entries are channel A's.
const ProductFields<P, ShelfManager*> P::Shelves{{&P::AppleList, &P::MilkList, &P::WaterList,
                                                  &P::CerealList, &P::BananaList, &P::EggList,
                                                  &P::FishList, &P::MeatList}};
const ProductFields<P, int> P::Counts{{&P::appleCount, &P::milkCount, &P::waterCount,
                                       &P::cerealCount, &P::bananaCount, &P::eggCount,
                                       &P::fishCount, &P::meatCount}};

ShelfManager* PlayerManager::ShelfOf(ProductType t) const {
    return Shelves.Get(*this, t);
}

int& PlayerManager::CounterOf(ProductType t) {
    return Counts(*this, t);
}

int PlayerManager::CountOf(ProductType t) const {
    return Counts.Get(*this, t);
}

// ---------------------------------------------------------------- piles

void PlayerManager::StandInPile(InventoryManager& pile) {
    // The first channel to claim its flag keeps it until a trigger exit clears both. If the
    // character overlaps an apple pile and a milk pile, the one reached first is served and the
    // other waits.
    const ProductType t = pile.productType;
    if (OnChannelA(t)) {
        if (!gettingProduct01) gettingProduct = true;
    } else if (!gettingProduct) {
        gettingProduct01 = true;
    }
    const int truck =
        TruckManager::instance ? TruckManager::instance->DemandOf(static_cast<int>(t)) : 0;
    // The counter is passed by value and raised only by the result, so TakeStep sees the number
    // carried before this step's item.
    int& count = CounterOf(t);
    count += OnChannelA(t) ? GetProduct(ShelfOf(t), &pile, t, pile.gameObject, count, truck)
                           : GetProduct1(ShelfOf(t), &pile, t, pile.gameObject, count, truck);
}

int PlayerManager::GetProduct(ShelfManager* shelf, InventoryManager* inventory,
                              ProductType productType, GameObject* /*other*/, int count,
                              int truckCount) {
    return TakeStep(true, shelf, inventory, productType, count, truckCount);
}

int PlayerManager::GetProduct1(ShelfManager* shelf, InventoryManager* inventory,
                               ProductType productType, GameObject* /*other*/, int count,
                               int truckCount) {
    return TakeStep(false, shelf, inventory, productType, count, truckCount);
}

// One physics step of standing in a pile, for either channel; returns 1 when an item is due and 0
// otherwise. The limits are tested before the timer advances, so time spent with a full shelf or
// full hands does not count towards the next item.
int PlayerManager::TakeStep(bool channelA, ShelfManager* shelf, InventoryManager* inventory,
                            ProductType productType, int count, int truckCount) {
    if (channelA ? gettingProduct01 : gettingProduct) return 0;  // the other channel is serving
    ShelfProductCanvasControl* canvas = ShelfProductCanvasControl::Instance;
    const Vector3 notePlace = inventory->transform().Position() + kPileNoteOffset;
    // Room is what the shelf can still take, and the truck's demand comes on top. A shelf of
    // capacity 12 holding 9 leaves 3; with 2 wanted by the truck, up to 5 of this product may be
    // carried. A missing shelf counts as no room.
    const int free = shelf ? shelf->Capacity() - shelf->count : 0;
    if (count >= free + truckCount) {
        if (count >= free) {
            if (canvas) canvas->DisableProductCanvas();
            if (generalNotification)
                generalNotification->EnableNotification(notePlace, "SHELF FULL!", false);
        }
        return 0;
    }
    // This limit is on the whole stack, whatever the products, while the counter tested above
    // covers one product only.
    if (static_cast<int>(Inventory.size()) >= capacity) {
        if (canvas) canvas->DisableProductCanvas();
        if (generalNotification)
            generalNotification->EnableNotification(notePlace, "HANDS FULL!", false);
        return 0;
    }
    // Channel A borrows InventoryUnlockTimer, which the unlock spots and the cash counter use as
    // well; the other channel has a timer to itself.
    float& timer = channelA ? InventoryUnlockTimer : timeForItemPickUp;
    timer += GetWorld().time.fixedDeltaTime;
    if (canvas) {
        canvas->EnableProductCanvas(productType, inventory->CanvasPosition);
        // A timer at 0.15 of a pick-up time of 0.3 shows half a ring; a pick-up time of zero shows
        // it full instead of dividing by zero.
        canvas->UpdateFillAmount(pickUpTime > 0 ? timer / pickUpTime : 1.0f);
    }
    int result = 0;
    if (timer > pickUpTime) {
        timer = 0;
        Spawn(productType);
        PickUpTutorialHook(channelA, count);
        result = 1;
    }
    // Getting this far means there is room again, so a SHELF FULL! or HANDS FULL! note left from
    // an earlier step is taken down.
    if (generalNotification) generalNotification->DisableNotification();
    return result;
}

// The pile is not used, so the call also works with the null that OnTriggerExit passes when the
// object has no InventoryManager.
void PlayerManager::ExitInventory(InventoryManager* /*inventory*/) {
    if (ShelfProductCanvasControl::Instance)
        ShelfProductCanvasControl::Instance->DisableProductCanvas();
    if (generalNotification) generalNotification->DisableNotification();
}

void PlayerManager::PickUpTutorialHook(bool channelA, int countBefore) {
    if (!InFirstArea() || !playtutorialOnce || TutorialStep() != 1) return;
    // countBefore excludes the item just taken. Channel A passes with the first item, at 0; the
    // other channel passes only with the second, at 1.
    if (channelA ? countBefore < 0 : countBefore != 1) return;
    // The flag is cleared before the tutorial is called, so further items cannot start the step
    // again while the saved step still reads 1.
    playtutorialOnce = false;
    if (tutorial) tutorial->PlayTutorial(1);
    if (playerController) playerController->canMove = false;
}

// ---------------------------------------------------------------- the stack

void PlayerManager::Spawn(ProductType productType) {
    Feedback(HapticType::LightImpact, SFXType::PickItems);
    ItemPoolControl* pools = ItemPoolControl::Instance;
    if (!pools || !SpawnPos) {
        WiringFault("player", pools ? "'" + gameObject->name + "' has no stack base"
                                    : std::string("there is no item pool"));
        return;
    }
    // The item is checked before anything is changed, so when the pool gives none the stack stays
    // as it was.
    ItemPositionControl* item = pools->PoolAItem(productType);
    if (!item) return;
    const Quaternion facing = transform().Rotation();
    if (Inventory.empty()) {
        item->transform().SetParent(SpawnPos, false);
        item->transform().SetPositionAndRotation(SpawnPos->Position(), facing);
    } else {
        // Stand the new item on the top one by their markers: the top's upper half plus the
        // new item's lower half. Markers are read at full size, as the top item may still be
        // popping in from zero scale.
        const ItemPositionControl* top = Inventory.back();
        // Half the sum of the two marker heights, which is half the item's height when the lower
        // marker lies at its origin. An item lacking a marker counts as 0.
        auto mid = [](const ItemPositionControl& i) {
            if (!i.LowerPosition || !i.UpperPosition) return 0.0f;
            return (i.LowerPosition->LocalPosition().y + i.UpperPosition->LocalPosition().y) / 2;
        };
        auto centre = [](const ItemPositionControl& i) {
            return i.PositionCollider ? i.PositionCollider->center.y : 0.0f;
        };
        const Vector3 below = top->transform().Position();
        // With the top item at height 2, its markers at 0 and 0.4 and its collider centre at 0.2,
        // and a new item with markers at 0 and 0.6 and centre 0.3, this gives 2 + 0.2 + 0.2 + 0.3
        // - 0.3 = 2.4, exactly on top of the old one.
        const float y = below.y + mid(*top) + centre(*top) + mid(*item) - centre(*item);
        item->transform().SetParent(SpawnPos, false);
        item->transform().SetPositionAndRotation({below.x, y, below.z}, facing);
    }
    GetWorld().Tweens().Scale(item->gameObject, 1.0f, 0.2f).SetEase(Ease::OutBack);
    item->gameObject->SetActive(true);
    // Inventory runs from the bottom of the stack to the top: the next Spawn takes back() as the
    // item to stand on.
    Inventory.push_back(item);
    lastPos = item;
}

void PlayerManager::RearrangeList() {
    if (SpawnPos) StackOnBase(Inventory, *SpawnPos);
}

// Moves the matching items from the stack to the shelf, one per pause, and leaves the rest in
// hand. The stack size and the shelf's room are read again after each pause, as both may change
// while the routine waits.
Routine PlayerManager::MoveItem(ShelfManager* shelf, ProductType productType) {
    shelf->BeginFilling();  // customers wait while it is being filled
    size_t i = 0;
    while (i < Inventory.size()) {
        ItemPositionControl* item = Inventory[i];
        if (item->productType != productType || shelf->count >= shelf->Capacity()) {
            ++i;
            continue;
        }
        // After an erase the next item slides into index i, so i advances only past items that
        // stay. From milk, apple, milk with a milk shelf, index 0 is taken, apple is then at 0 and
        // skipped, and the last milk is taken at 1.
        Inventory.erase(Inventory.begin() + static_cast<std::ptrdiff_t>(i));
        shelf->PlaceItem(item);
        RearrangeList();
        Feedback(HapticType::LightImpact, SFXType::DeliveryItems);
        if (PlayerUpdateButtonManager* b = PlayerUpdateButtonManager::Instance;
            b && b->playerUpgradeManager)
            b->playerUpgradeManager->LevelUpgrade();  // each product shelved counts
        co_await WaitForSeconds{kBetweenItems};
    }
    // Reached whether or not anything was placed, so BeginFilling is matched even when the
    // character arrives with nothing for this shelf.
    shelf->EndFilling();
}

// ---------------------------------------------------------------- unlock spots

void PlayerManager::StandOnSpot(ShelfUnlockManager& spot) {
    // A purchase under way blocks another until the character has been moved clear of the new
    // shelf.
    if (UnlockingShelf) return;
    InventoryUnlockTimer += GetWorld().time.fixedDeltaTime;
    // Summed steps can land a hair below the stand time through rounding; the small allowance
    // saves waiting one more step.
    if (InventoryUnlockTimer < kSpotStandTime - 1e-4f) return;
    const CashManager* wallet = CashManager::instance;
    if (!wallet) {  // nothing to pay with: nothing is bought
        InventoryUnlockTimer = 0;
        return;
    }
    if (wallet->money < spot.price) {
        if (generalNotification)
            generalNotification->EnableNotification(transform().Position() + Vector3(0, 3.5f, 0),
                                                    "NOT ENOUGH MONEY", false);
        // Starting over means the note is raised again only after another full stand time, not on
        // each step.
        InventoryUnlockTimer = 0;
    } else if (spot.price > 0) {
        // A price of zero falls through both branches, so a spot whose price UnlockCurrentShelf
        // has set to 0 cannot be bought again.
        InventoryUnlockTimer = 0;
        StartRoutine(UnlockCurrentShelf(&spot));
    }
}

Routine PlayerManager::UnlockCurrentShelf(ShelfUnlockManager* spot) {
    UnlockingShelf = true;
    // The charge is fixed before the countdown starts, since spot->price is then used up as a
    // display. The spot's own price serves when there is no data or the unlock number lies outside
    // the price table.
    const int n = data ? data->shelfUnlockNumber : 0;
    const int cost = data && n >= 0 && n < static_cast<int>(data->unlockPrice.size())
                         ? data->unlockPrice[static_cast<size_t>(n)]
                         : spot->price;
    const int start = spot->price;
    if (playerController) playerController->canMove = false;
    // The price counts down in tenths of what it started at.
    const int tenth = start / 10;
    while (spot->price > 9) {
        spot->SetPrice(spot->price - tenth);
        if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::MoneyExpense, 1);
        co_await WaitForSeconds{kCountdownStep};
        if (tenth <= 0) break;  // a price raised meanwhile above a start below ten never would
    }
    if (playerController) playerController->canMove = true;
    if (!CashManager::instance) {  // the wallet went during the countdown: no sale
        spot->SetPrice(start);
        // This exit must clear the flag itself. After a sale it stays set until the move in
        // MovePlayerOutOfShelf completes, and a flag left set would block all later purchases.
        UnlockingShelf = false;
        co_return;
    }
    CashManager::instance->UpdateMoney(-cost);
    spot->SetPrice(0);
    spot->SpawnShelf();
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ShelfUnlock, 1);
    MovePlayerOutOfShelf(spot->transform().Position());
}

void PlayerManager::MovePlayerOutOfShelf(const Vector3& shelfPosition) {
    SphereCollider* body = GetComponent<SphereCollider>();
    if (body) body->isTrigger = true;  // passes through the new shelf
    const Vector3 here = transform().Position();
    // Looking at the shelf from the character's own height turns it without tilting it.
    transform().LookAt({shelfPosition.x, here.y, shelfPosition.z});
    // The character leaves on the side it stands on, with x unchanged. For a shelf at z 10,
    // standing at 9 ends at 6.75 and standing at 11 ends at 13.25; standing exactly at 10 also
    // goes to 13.25.
    const float z = here.z < shelfPosition.z ? shelfPosition.z - kStepOffShelf
                                             : shelfPosition.z + kStepOffShelf;
    GetWorld().Tweens().Move(gameObject, {here.x, here.y, z}, 0.5f).OnComplete([this, body] {
        if (body) body->isTrigger = false;
        UnlockingShelf = false;
        // At least two, not exactly: a player who went on buying before the hiring steps
        // is still offered them, where "exactly" would stop the tutorial for good.
        if (InFirstArea() && TutorialStep() == 5 && data->shelfUnlockNumber >= 2 && tutorial)
            tutorial->PlayTutorial(5);
    });
}

// ---------------------------------------------------------------- the cash counter

void PlayerManager::CollectDesk(CashCounterManager& counter) {
    // The bills fly to the money label if one is wired, otherwise to the character. The routine is
    // started on the counter, so it belongs to the counter and not to this component.
    Transform* collector = moneyText ? &moneyText->transform() : &transform();
    counter.StartRoutine(counter.GetMoney(collector, true, kBillFlight));
}

void PlayerManager::StandAtCounter(CashCounterManager& counter) {
    InventoryUnlockTimer += GetWorld().time.fixedDeltaTime;
    if (InventoryUnlockTimer > kServePace) {
        // The timer restarts even when nobody is queuing, so a customer who arrives later may wait
        // up to a full half second.
        InventoryUnlockTimer = 0;
        if (!counter.customers.empty()) counter.StartRoutine(counter.GetCash());
    }
    // Bills are gathered only when no collection is moving and the counter is not occupied;
    // otherwise this check, made on each stay step, would start overlapping collections.
    if (!counter.ismoneyMove && !counter.isOccupied && !counter.Moneys.empty())
        CollectDesk(counter);
}

// ---------------------------------------------------------------- the truck

Routine PlayerManager::MoveItemToTruck(TruckManager* truck) {
    TweenManager& tweens = GetWorld().Tweens();
    size_t i = 0;
    while (i < Inventory.size()) {
        ItemPositionControl* item = Inventory[i];
        const int t = static_cast<int>(item->productType);
        if (truck->DemandOf(t) <= 0) {
            truck->UIUpdate();
            ++i;
            continue;
        }
        // Demand and the carried counter drop together with the item's removal and before any
        // pause, so a pile visited meanwhile computes its limit from matching numbers.
        truck->Demand(t) -= 1;
        CounterOf(item->productType) -= 1;
        Inventory.erase(Inventory.begin() + static_cast<std::ptrdiff_t>(i));
        item->transform().SetParent(&truck->transform());
        truck->Inventory.push_back(item);
        // The slot is the count before this item is added, so the first item goes to child 0. With
        // more items than children the final jump is left out.
        const size_t slot = static_cast<size_t>(truck->count);
        if (truck->productStart && truck->productEnd) {
            TweenSequence path = tweens.Sequence();
            path.Append(tweens.Move(item->gameObject, truck->productStart->Position(), 0.15f));
            path.Append(tweens.Move(item->gameObject, truck->productEnd->Position(), 0.75f)
                            .SetEase(Ease::Linear));
            if (slot < truck->allChildren.size())
                path.Append(tweens.Jump(item->gameObject, truck->allChildren[slot]->Position(), 1,
                                        1, 0.5f));
        }
        truck->count += 1;
        RearrangeList();
        Feedback(HapticType::LightImpact, SFXType::DeliveryItems);
        // The pause is shorter than the flight, so several items can be in the air at once.
        co_await WaitForSeconds{kBetweenItems};
        truck->UIUpdate();
    }
    if (truck->count >= truck->totalCount) {
        // The last item's flight lasts 0.15 + 0.75 + 0.5 = 1.4 seconds, and this wait, on top of
        // the 0.1 after loading, lets it land before the truck is ended.
        co_await WaitForSeconds{2.0f};
        truck->End();
    }
}

// ---------------------------------------------------------------- the wallet

void PlayerManager::OnMoneyIncreased() {
    if (!InFirstArea() || !CashManager::instance) return;
    const int money = CashManager::instance->money;
    const int step = TutorialStep();
    // The flag tells which step is awaited: true for step 3, false for step 4. At step 3 with 60
    // in the wallet it turns false and tutorial 3 plays; the step was read beforehand, so the test
    // for step 4 cannot pass in the same call. A scene that starts at step 4 has it false already.
    if (playtutorialtwice) {
        if (step == 3 && money >= 50) {
            playtutorialtwice = false;
            if (tutorial) tutorial->PlayTutorial(3);
            if (playerController) playerController->canMove = false;
        }
        if (playtutorialtwice) return;
    }
    // At least one shelf, not exactly one: bought the second shelf before holding $200, the
    // player would never see this step, the tutorial would stop and the staff desk stay hidden.
    if (step == 4 && data->shelfUnlockNumber >= 1 && money >= 200) {
        playtutorialtwice = true;
        if (tutorial) tutorial->PlayTutorial(4);
    }
}

// ---------------------------------------------------------------- triggers

void PlayerManager::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject;
    if (go->layer == Layers::Pile) {
        if (auto* pile = go->GetComponent<InventoryManager>()) StandInPile(*pile);
    } else if (go->layer == Layers::Shelf) {
        if (auto* shelf = go->GetComponent<ShelfManager>()) {
            StartRoutine(MoveItem(shelf, shelf->productType));
            CounterOf(shelf->productType) = 0;
            if (shelf->productType == ProductType::Type01 && InFirstArea() && TutorialStep() == 2 &&
                tutorial)
                tutorial->PlayTutorial(2);
        }
    } else if (go->CompareTag(Tags::Unlock)) {
        if (auto* spot = go->GetComponent<ShelfUnlockManager>()) StandOnSpot(*spot);
    } else if (go->CompareTag(Tags::CashCounter)) {
        // A counter with canCollectMoney set is left alone, here and in OnTriggerStay.
        if (auto* counter = go->GetComponent<CashCounterManager>();
            counter && !counter->canCollectMoney) {
            CollectDesk(*counter);
            if (InFirstArea() && tutorial && tutorial->arrow) tutorial->arrow->SetActive(false);
        }
    } else if (go->CompareTag(Tags::Cashier)) {
        auto* marker = go->GetComponent<CashierPosManager>();
        // The aura reacts only while the counter has no cashier; OnTriggerExit shows it again
        // under the same condition.
        if (marker && marker->cashCounter && !marker->cashCounter->isCashier && tutorial) {
            if (tutorial->aura) {
                tutorial->aura->SetActive(false);
                tutorial->aura->transform.SetLocalPosition(
                    marker->cashCounter->transform().Position() + Vector3(0, 0, 2.25f));
            }
            if (InFirstArea() && tutorial->arrow) tutorial->arrow->SetActive(false);
        }
    } else if (go->CompareTag(Tags::Truck)) {
        if (auto* truck = go->GetComponentInParent<TruckManager>())
            StartRoutine(MoveItemToTruck(truck));
    }
}

// Repeats only the work that builds up with time. Shelves and trucks are absent because their
// routines, started on entry, would otherwise be started again on each step.
void PlayerManager::OnTriggerStay(Collider& other) {
    GameObject* go = other.gameObject;
    if (go->layer == Layers::Pile) {
        if (auto* pile = go->GetComponent<InventoryManager>()) StandInPile(*pile);
    } else if (go->CompareTag(Tags::Unlock)) {
        if (auto* spot = go->GetComponent<ShelfUnlockManager>()) StandOnSpot(*spot);
    } else if (go->CompareTag(Tags::CashCounter)) {
        if (auto* counter = go->GetComponent<CashCounterManager>();
            counter && !counter->canCollectMoney)
            StandAtCounter(*counter);
    }
}

void PlayerManager::OnTriggerExit(Collider& other) {
    // Leaving any trigger frees both channels; a pile the character still stands in claims its
    // channel again on its next stay step.
    gettingProduct = false;
    gettingProduct01 = false;
    GameObject* go = other.gameObject;
    if (go->layer == Layers::Pile) {
        auto* pile = go->GetComponent<InventoryManager>();
        ExitInventory(pile);
        // Only the left pile's channel loses its progress, so a pick-up running on the other timer
        // goes on.
        if (pile) (OnChannelA(pile->productType) ? InventoryUnlockTimer : timeForItemPickUp) = 0;
    } else if (go->layer == Layers::Shelf) {
        lastPos = Inventory.empty() ? nullptr : Inventory.back();
    } else if (go->CompareTag(Tags::Unlock)) {
        // A spot switches its collider off under the player when its shelf is bought; that
        // is no walking away, and the "NEW SHELF UNLOCKED!" it just raised must run its course.
        if (!other.enabled()) return;
        if (generalNotification) generalNotification->DisableNotification();
        InventoryUnlockTimer = 0;
    } else if (go->CompareTag(Tags::CashCounter)) {
        InventoryUnlockTimer = 0;
    } else if (go->CompareTag(Tags::Cashier)) {
        auto* marker = go->GetComponent<CashierPosManager>();
        if (marker && marker->cashCounter && !marker->cashCounter->isCashier && tutorial &&
            tutorial->aura)
            tutorial->aura->SetActive(true);
    }
}

// ---------------------------------------------------------------- money

void PlayerManager::UIMoneyGenerate() {
    // Played before the checks, so the sound and haptic come even when no amount can be shown.
    Feedback(HapticType::LightImpact, SFXType::MoneyExpense);
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (!pools || !pools->displayMoneyPooler) {
        WiringFault("player", "there is no pool of floating amounts");
        return;
    }
    if (!CashManager::instance) return;
    DisplayMoneyControl* amount = pools->displayMoneyPooler->PoolAItem();
    // A random shift of up to half a unit to either side keeps amounts raised in quick succession
    // from lying exactly on one another.
    const float sideways = GetWorld().random.Range(-0.5f, 0.5f);
    amount->transform().SetPosition(transform().Position() + Vector3(sideways, 2.5f, 0));
    amount->EnableMoney(CashManager::instance->increaseAmount);
}

void PlayerManager::Inspect(Inspector& v) {
    v.Field("Inventory", static_cast<long long>(Inventory.size()));
    // Lists the product types from the bottom of the stack to the top, so the real stack can be
    // compared with the separate counters below.
    std::vector<int> stack;
    for (const ItemPositionControl* item : Inventory)
        stack.push_back(static_cast<int>(item->productType));
    v.Field("stack", stack);
    v.Field("appleCount", appleCount);
    v.Field("milkCount", milkCount);
    v.Field("waterCount", waterCount);
    v.Field("cerealCount", cerealCount);
    v.Field("bananaCount", bananaCount);
    v.Field("eggCount", eggCount);
    v.Field("fishCount", fishCount);
    v.Field("meatCount", meatCount);
    v.Field("UnlockingShelf", UnlockingShelf);
    v.Field("capacity", capacity);
    v.Field("pickUpTime", pickUpTime);
    v.Field("currentRadius", currentRadius);
    v.Field("reachRadius", currentRadius * reachScale);
    v.Field("gettingProduct", gettingProduct);
    v.Field("gettingProduct01", gettingProduct01);
}

}  // namespace sf
