/*
 * Runs the truck's trips as a cycle of routines and tweens. Start resumes a truck left waiting or
 * starts DeliveryTruckTimer; the timer ends in CallDeliveryTruck, which draws an order and
 * schedules the drive in, and Arrive starts TruckHorn. While the truck waits, the demands, count
 * and Inventory are the state shared with the code that loads it. End accepts only a filled order,
 * pays through GetMoney, sends the truck off and starts the timer again. CallDeliveryTruck reads
 * the half flags for the hold and the products, so a change of half has to come before it.
 */
#include "orders/TruckManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/KeyText.h"
#include "core/Keys.h"
#include "money/MoneyManager.h"
#include "orders/TruckItemDisplayControl.h"
#include "platform/Animator.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "store/ItemPoolControl.h"
#include "store/ItemPositionControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {

const int kDefaultAppearTime = Keys::TruckAppearTime.Int();  // a new launch's first wait
constexpr int kAfterOrder = 100;  // End's wait: the next truck 101 s after the payment
constexpr float kDriveIn = 5, kDriveOut = 6, kBeltTurn = 1;
constexpr float kHornEvery = 45;
constexpr float kBetweenBills = 0.02f;
constexpr float kBillScatter = 1.5f, kBillHeight = 4;
constexpr size_t kMostLoaded = 32;  // items of the largest order, with room

void Play(SFXType sound) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(sound, 1);
}

}  // namespace

// ---------------------------------------------------------------- per product

using T = TruckManager;
// The three tables stand in product order, because an index 0 … 7 is cast straight to ProductType
// and CallDeliveryTruck takes 0 … 3 as the upper half and 4 … 7 as the lower. An entry out of
// place would order one product and count down another.
const ProductFields<T, int> T::Demands{{&T::appleDemand, &T::milkDemand, &T::waterDemand,
                                        &T::ceralDemand, &T::bananaDemand, &T::eggDemand,
                                        &T::fishDemand, &T::meatDemand}};
const ProductFields<T, ShelfManager*> T::Shelves{{&T::AppleList, &T::MilkList, &T::WaterList,
                                                  &T::CerealList, &T::BananaList, &T::EggList,
                                                  &T::FishList, &T::MeatList}};
const ProductFields<T, std::string> T::Pictures{
    {&T::appleI, &T::milkI, &T::waterI, &T::cerealI, &T::bananaI, &T::eggI, &T::fishI, &T::meatI}};

int TruckManager::DemandOf(int i) const {
    return i >= 0 && i < kProductCount ? Demands.Get(*this, static_cast<ProductType>(i)) : 0;
}

int& TruckManager::Demand(int i) {
    return Demands(*this, static_cast<ProductType>(i >= 0 && i < kProductCount ? i : 0));
}

ShelfManager* TruckManager::ShelfOf(int i) const {
    return i >= 0 && i < kProductCount ? Shelves.Get(*this, static_cast<ProductType>(i)) : nullptr;
}

// A shop loses its trucks as soon as one shelf of the next area is bought: area 1 asks for the
// count saved for area 2. From area 3 on nothing is looked up.
bool TruckManager::TrucksCanCome(const SaveStore& saves, int area) {
    if (area >= 3) return true;
    return saves.GetInt(KeyText(Keys::ShelvesBought, area + 1), 0) < 1;
}

// ---------------------------------------------------------------- lifecycle

void TruckManager::Awake() {
    instance = this;
    endId_ = "end" + gameObject->name;
    ReadAppearTimer();
    // An order names at most four shelves, seven of each (28 items), and pays at most 43
    // bills: room for a whole trip now.
    shelfs.reserve(kProductCount);
    ar.reserve(kProductCount);
    Inventory.reserve(kMostLoaded);
    Moneys.reserve(kMostLoaded * 2);
    transform().ReserveChildren(transform().ChildCount() + kMostLoaded);
}

// A bad saved value must not keep trucks away (negative would call one at once, huge never).
void TruckManager::ReadAppearTimer() {
    TruckAppearTimer = Keys::TruckAppearTime.Int();
    const std::string key = Keys::TruckAppearTime.For(Area());
    const StoreValue* saved = GetWorld().GetServices().Prefs().Lookup(key);
    if (!saved) return;
    // std::get throws when the variant holds another type, so the type is checked before the value
    // is read.
    if (TypeOf(*saved) != StoreType::Int) {
        LogLine("truck", "saved appear timer '" + key + "' holds a " +
                             StoreTypeName(TypeOf(*saved)) + ", not an int; the next truck " +
                             "comes in " + std::to_string(kDefaultAppearTime + 1) + " s");
        return;
    }
    const int value = std::get<int32_t>(*saved);
    if (value < 0 || value > kMaxAppearTime) {
        LogLine("truck", "saved appear timer '" + key + "' is " + std::to_string(value) +
                             ", outside 0 … " + std::to_string(kMaxAppearTime) +
                             "; the next truck comes in " + std::to_string(kDefaultAppearTime + 1) +
                             " s");
        return;
    }
    TruckAppearTimer = value;
}

void TruckManager::Start() {
    lastPosition_ = transform().Position();
    if (indicator) indicator->SetActive(false);
    if (!data) data = DataManager::Instance;
    if (!data) return;
    World& world = GetWorld();
    const bool canCome = TrucksCanCome(world.GetServices().Saves(), Area());
    if (canCome &&
        world.GetServices().Prefs().GetInt(KeyText(Keys::TruckPresent, Area()), 0) == 1) {
        // The order itself is not saved: the truck that was waiting comes back with a new one.
        world.Tweens()
            .DelayedCall(1.0f,
                         [this] {
                             ChooseHalf();
                             CallDeliveryTruck();
                         })
            .SetLink(this);
        return;
    }
    const int firstTruckAt = Area() == 1 ? 3 : 1;  // the shelf unlock calls the first one
    if (data->shelfUnlockNumber < firstTruckAt) return;
    ChooseHalf();
    if (canCome) StartTimer();
}

// The wheels roll by the distance the truck moved this frame, about their axles (local z:
// the truck drives along its local x).
void TruckManager::Update() {
    const Vector3 now = transform().Position();
    const float moved = glm::length(now - lastPosition_);
    lastPosition_ = now;
    if (moved < 1e-5f || wheelRadius <= 0) return;
    // Distance over radius is the angle in radians, times 57.29578 in degrees: at radius 0.45 a
    // move of 0.45 turns the wheels about 57.3 degrees. The length has no sign, so they roll the
    // same way whichever way the truck moves.
    const float degrees = moved / wheelRadius * 57.29578f;
    for (GameObject* wheel : wheels)
        if (wheel)
            wheel->transform.SetLocalRotation(wheel->transform.LocalRotation() *
                                              EulerDegrees(0, 0, -degrees));
}

void TruckManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Awake already needs the area for the saved timer's key, while data may be set only in Start;
// hence the detour over DataManager::Instance, and area 1 when there is neither.
int TruckManager::Area() const {
    if (data) return data->areaNumber;
    return DataManager::Instance ? DataManager::Instance->areaNumber : 1;
}

// ---------------------------------------------------------------- halves

void TruckManager::ChooseHalf() {
    // Without data or below five shelves the upper half is taken without a draw; from five on
    // Range(0, 2) yields 0 or 1, an even chance.
    const bool upper = !data || data->shelfUnlockNumber < 5 || GetWorld().random.Range(0, 2) == 0;
    UpperInventory = upper;
    LowerInventory = !upper;
}

void TruckManager::NextHalf() {
    if (!data || data->shelfUnlockNumber > 7) return;
    const bool upper = data->shelfUnlockNumber < 5 || !UpperInventory;
    UpperInventory = upper;
    LowerInventory = !upper;
}

// ---------------------------------------------------------------- the trip

void TruckManager::SetPresent(bool present) {
    // The flag outlives the session: CallDeliveryTruck sets it, End clears it, and Start brings
    // the truck back when it finds 1.
    GetWorld().GetServices().Prefs().SetInt(KeyText(Keys::TruckPresent, Area()), present ? 1 : 0);
}

void TruckManager::CallDeliveryTruck() {
    World& world = GetWorld();
    // One truck at a time: a call from elsewhere (the resumption, the first truck) replaces
    // one the timer would bring.
    if (timerRunning_) {
        StopRoutine(timer_);
        timerRunning_ = false;
    }
    SetPresent(true);
    const bool area2 = Area() == 2;  // its street runs the other way
    transform().SetRotation(EulerDegrees(0, area2 ? 180.0f : 0.0f, 0));
    if (canvas) canvas->transform.SetRotation(EulerDegrees(0, area2 ? 337.3f : 22.6f, 0));
    start = start1;
    end = end1;
    hold = LowerInventory && !UpperInventory ? hold2 : hold1;

    // UIUpdate switches on only as many slots as the order has products, so a slot left from a
    // longer order would stay lit if it were not switched off here.
    for (TruckItemDisplayControl* slot : truckItemDisplayControls)
        if (slot) slot->DisableItemDisplay();
    for (int i = 0; i < kProductCount; ++i) Demand(i) = 0;
    count = 0;
    totalCount = 0;
    shelfs.clear();
    ar.clear();

    // Candidates: the open shelves of the half. A half with none open gives its turn to the
    // other, so that an order never names a closed shelf.
    const bool upper = !(LowerInventory && !UpperInventory);
    auto gather = [this](bool upperHalf) {
        shelfs.clear();
        for (int i = upperHalf ? 0 : 4, last = i + 4; i < last; ++i)
            if (ShelfManager* s = ShelfOf(i);
                s && data && data->ShelfUnlocked(static_cast<ProductType>(i)))
                shelfs.push_back(s);
    };
    gather(upper);
    if (shelfs.empty()) gather(!upper);
    const int n = static_cast<int>(shelfs.size());

    // Three to n products from four open shelves, else two to n; never more than are open,
    // so a half with one open shelf orders that one product.
    Random& random = world.random;
    // Range leaves out its upper bound: with n = 4 this gives 3 or 4, with n = 3 it gives 2 or 3.
    int m = n >= 4 ? random.Range(3, n + 1) : random.Range(2, n + 1);
    m = std::min(m, n);
    for (int i = 0; i < m; ++i) {
        ar.push_back(random.Range(4, 8));
        totalCount += ar.back();
    }
    // A Fisher–Yates shuffle: place i takes a random one of the places i … n - 1, so each
    // selection is equally likely. Afterwards shelfs must keep its order, because shelfs[i] and
    // ar[i] belong together for the whole trip.
    for (int i = 0; i < n; ++i)
        std::swap(shelfs[static_cast<size_t>(i)], shelfs[static_cast<size_t>(random.Range(i, n))]);
    for (int i = 0; i < m; ++i)
        Demand(static_cast<int>(shelfs[static_cast<size_t>(i)]->productType)) =
            ar[static_cast<size_t>(i)];
    UIUpdate();

    // A truck still driving away is stopped there; what it carried goes back to the pool
    // now, as its arrival would have done.
    TweenManager& tweens = world.Tweens();
    tweens.Kill(endId_);
    for (ItemPositionControl* item : Inventory)
        if (item && ItemPoolControl::Instance) ItemPoolControl::Instance->PutBackItem(item);
    Inventory.clear();
    if (start) transform().SetPosition(start->Position());
    // The jump to the start is not a drive; without this the next Update would turn the wheels for
    // the whole distance.
    lastPosition_ = transform().Position();

    // Times from the call: engine and drive at 2 s, pointer at 4 s, tutorial in area 1 at 4.5 s,
    // arrival at 7 s and, with a belt, the first horn at 8 s. The steps are only queued here, so
    // hold and tutorial are read when they fire.
    tweens
        .DelayedCall(
            2.0f,
            [this] {
                Play(SFXType::TruckEngine);
                if (!hold) return;
                GetWorld().Tweens().Move(gameObject, hold->Position(), kDriveIn).OnComplete([this] {
                    Arrive();
                });
            })
        .SetLink(this);
    tweens
        .DelayedCall(4.0f,
                     [this] {
                         if (indicator) indicator->SetActive(true);
                     })
        .SetLink(this);
    tweens
        .DelayedCall(4.5f,
                     [this] {
                         if (Area() == 1 && tutorial) tutorial->PlayTutorial(6);
                     })
        .SetLink(this);
}

void TruckManager::Arrive() {
    // Runs at once without a belt, otherwise after its one-second turn. TruckPresent() turns true
    // only with this step, as TruckHorn sets the flag.
    auto wave = [this] {
        if (anim) anim->SetTrigger("wave");
        StartRoutine(TruckHorn());
    };
    if (!belt) {
        wave();
        return;
    }
    GetWorld()
        .Tweens()
        .LocalRotate(belt, {0, 0, 360}, kBeltTurn, RotateMode::FullTurn)
        .OnComplete(wave);
}

void TruckManager::UIUpdate() {
    // The size of ar bounds the slots, since shelfs also holds candidates that were not ordered.
    // The number shown is what is still wanted, so a fully loaded product gets the tick.
    const size_t shown = std::min(ar.size(), shelfs.size());
    for (size_t i = 0; i < shown && i < truckItemDisplayControls.size(); ++i) {
        if (!truckItemDisplayControls[i] || !shelfs[i]) continue;
        const int t = static_cast<int>(shelfs[i]->productType);
        truckItemDisplayControls[i]->EnableItemDisplay(Pictures(*this, static_cast<ProductType>(t)),
                                                       DemandOf(t));
    }
}

Routine TruckManager::TruckHorn() {
    truckPresent = true;
    // End clears the flag, but the loop sees that only when its wait runs out, up to 45 s later.
    // The timer brings the next truck after 101 s, so by then this loop has ended and two horns
    // don't overlap.
    while (truckPresent) {
        Play(SFXType::TruckHorn);
        co_await WaitForSeconds{kHornEvery};
    }
}

Routine TruckManager::DeliveryTruckTimer() {
    timerRunning_ = true;
    // Zero still counts, so a value of N waits N + 1 seconds: 100 passes the test from 100 down to
    // 0, which makes 101 waits and leaves -1.
    while (TruckAppearTimer >= 0) {
        co_await WaitForSeconds{1};
        TruckAppearTimer -= 1;
    }
    // Not left negative: a save during the trip writes a value the next start accepts.
    TruckAppearTimer = 0;
    // Cleared before the call, or CallDeliveryTruck would stop the very routine it is running in.
    timerRunning_ = false;
    CallDeliveryTruck();
}

void TruckManager::End() {
    // Only a filled order pays: the player walking into the truck as it leaves (or before
    // its order is drawn) hands over nothing, and must not bring a second payment.
    if (totalCount <= 0 || count < totalCount) return;
    truckPresent = false;
    SetPresent(false);
    if (indicator) indicator->SetActive(false);

    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    // Integer division makes an odd piece worth nothing extra: 16 and 17 pieces both give 8 × 3 +
    // 1 = 25 bills, and the largest order of 28 gives 43.
    const int bills = (totalCount / 2) * 3 + 1;
    Random& random = GetWorld().random;
    for (int i = 0; i < bills && pools && pools->moneyPoolerTruck; ++i) {
        MoneyManager* bill = pools->moneyPoolerTruck->PoolAItem();
        if (!bill) break;
        const Vector3 at =
            transform().Position() + Vector3(random.Range(-kBillScatter, kBillScatter), kBillHeight,
                                             random.Range(-kBillScatter, kBillScatter));
        bill->transform().SetPositionAndRotation(at, Quaternion(1, 0, 0, 0));
        bill->gameObject->SetActive(true);
        bill->fastMove = true;
        Moneys.push_back(bill);
    }
    if (data && data->player) StartRoutine(GetMoney(&data->player->transform(), true, 1.0f));

    // Zeroed after the bills are counted; a totalCount of 0 makes the check at the top turn away
    // further calls until a new order is drawn.
    count = 0;
    totalCount = 0;
    NextHalf();
    std::fill(ar.begin(), ar.end(), 0);

    TweenManager& tweens = GetWorld().Tweens();
    if (belt) tweens.LocalRotate(belt, {0, 0, -213}, kBeltTurn, RotateMode::FullTurn);
    if (anim) anim->SetTrigger("sit");
    Play(SFXType::TruckEngine);
    // The drive starts once the belt's one-second turn is over and takes 6 s, so the load is back
    // in the pool about 7 s after the payment, well before the timer's next truck.
    tweens
        .DelayedCall(1.0f,
                     [this] {
                         if (!end) return;
                         GetWorld()
                             .Tweens()
                             .Move(gameObject, end->Position(), kDriveOut)
                             .SetId(endId_)
                             .OnComplete([this] {
                                 for (ItemPositionControl* item : Inventory)
                                     if (item && ItemPoolControl::Instance)
                                         ItemPoolControl::Instance->PutBackItem(item);
                                 Inventory.clear();
                             });
                     })
        .SetLink(this);
    TruckAppearTimer = kAfterOrder;
    StartTimer();
}

void TruckManager::StartTimer() {
    // A second routine would count down the same member as well and call a truck of its own.
    if (!timerRunning_) timer_ = StartRoutine(DeliveryTruckTimer());
}

void TruckManager::OnDisable() {
    // Left true, the flag would make StartTimer refuse a new countdown once the object is enabled
    // again.
    timerRunning_ = false;  // its routines stop with the object
}

Routine TruckManager::GetMoney(Transform* Collector, bool isUi, float destroyTime) {
    // Bills leave from the last one added, one every 0.02 s, so 43 of them take about 0.9 s.
    for (size_t i = Moneys.size(); i-- > 0;) {
        // The list can shrink while the routine waits, for example when another run of GetMoney
        // clears it; i then counts down until it is in range again.
        if (i >= Moneys.size()) continue;
        if (MoneyManager* bill = Moneys[i]) bill->SendToPlayer(Collector, isUi, destroyTime);
        co_await WaitForSeconds{kBetweenBills};
        if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
    }
    Moneys.clear();
}

// Goes by index, so an item keeps its slot even when an entry before it is null; items beyond the
// last slot stay where they are.
void TruckManager::Rearrange() {
    for (size_t k = 0; k < Inventory.size() && k < allChildren.size(); ++k)
        if (Inventory[k] && allChildren[k])
            Inventory[k]->transform().SetPosition(allChildren[k]->Position());
}

void TruckManager::Inspect(Inspector& v) {
    v.Field("TruckAppearTimer", TruckAppearTimer);
    v.Field("count", count);
    v.Field("totalCount", totalCount);
    v.Field("appleDemand", appleDemand);
    v.Field("milkDemand", milkDemand);
    v.Field("waterDemand", waterDemand);
    v.Field("ceralDemand", ceralDemand);
    v.Field("bananaDemand", bananaDemand);
    v.Field("eggDemand", eggDemand);
    v.Field("fishDemand", fishDemand);
    v.Field("meatDemand", meatDemand);
    v.Field("UpperInventory", UpperInventory);
    v.Field("LowerInventory", LowerInventory);
    v.Field("ar", ar);
    v.Field("shelfs", shelfs);
    v.Field("Inventory", Inventory);
    v.Field("Moneys", Moneys);
    v.Field("truckPresent", truckPresent);
    v.Field("start", start);
    v.Field("end", end);
    v.Field("hold", hold);
    v.Field("indicator", indicator);
}

}  // namespace sf
