#include "app/sim/AutoPlayer.h"

#include "core/AreaLoader.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/Tags.h"
#include "customers/CashCounterManager.h"
#include "customers/CashierUnlockPanelControl.h"
#include "map/MapBuildingControl.h"
#include "map/MapControl.h"
#include "money/CashManager.h"
#include "orders/TruckItemDisplayControl.h"
#include "orders/TruckManager.h"
#include "platform/LocalAdService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/ScriptedAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "progression/TutorialManager.h"
#include "rush/RushButtonControl.h"
#include "rush/RushManager.h"
#include "scenes/Prefabs.h"
#include "scenes/Scenes.h"
#include "services/GDPRControl.h"
#include "staff/AssistantPanelControl.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/AssistantUpgradePanelControl.h"
#include "staff/HireManager.h"
#include "staff/StaffPanelControl.h"
#include "store/ItemPositionControl.h"
#include "store/ShelfManager.h"
#include "store/ShelfUnlockManager.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/PlayerUpgradeManager.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

namespace {

constexpr double kWalkLimit = 30;        // seconds before a walk is given up
constexpr double kPickUpPatience = 1.5;  // seconds without a new item before leaving a pile
constexpr double kUnloadPatience = 1.0;  // seconds without an item going onto the shelf
constexpr double kSpotPatience = 4.0;    // seconds on a spot without the purchase starting
constexpr double kCounterAtLeast = 0.6;  // the counter serves one customer per 0.5 s
constexpr double kCounterAtMost = 30;    // then the shelves come first again
constexpr double kIdleLook = 0.5;        // seconds between looks for work while idle
constexpr size_t kManyBills = 6;         // two customers' payment
constexpr int kWorthATrip = 4;           // free slots that make a shelf worth restocking
constexpr float kStepAway = 2.0f;        // metres in front of a shelf, outside its trigger
constexpr float kAtCounter = 1.0f;       // metres from the cashier's place that count as there
constexpr int kSpotTries = 3;
constexpr float kDeskFront = 2.2f;      // metres in front of the staff desk, on the shop side
constexpr double kDeskPush = 1.2;       // seconds of running into the desk at most
constexpr double kDeskAgain = 12;       // seconds between visits to the desk
constexpr double kLevelAgain = 10;      // seconds between looks at the level button
constexpr double kLookPace = 0.4;       // seconds between taps in a panel (its tweens settle)
constexpr int kUpgradeShare = 3;        // an upgrade costs at most a third of the wallet
constexpr double kTruckPatience = 1.0;  // seconds without an item going into the truck
constexpr double kAdSeconds = 15;       // a rewarded ad watched to its end
// The way to the truck with its order: along the back, down an aisle that does not pass
// the product's own shelves (whose reach would take the items from the stack), out of the
// door. Every aisle brushes the shelves beside it, so the aisle is chosen by the product.
constexpr float kAisleTop = 8.8f;      // between the back row's reach and the piles
constexpr float kAisleBottom = -1.0f;  // below the front row
const Vector3 kOutside{0, 0, -13.5f};  // just outside the door
constexpr int kShelvesToLeave = 7;     // a shop's boundary to the map exit is gone

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

PlayerController* controller() {
    return PlayerController::Instance;
}

bool Shown(const GameObject* go) {  // on screen: switched on and not shrunk to nothing
    return go && go->ActiveInHierarchy() && go->transform.LocalScale().x > 0.5f;
}

Button* ButtonOf(Component* c) {
    return c ? c->gameObject->GetComponent<Button>() : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(World& world) : world_(world), finger_(world) {
    skipped_.reserve(8);
    tutorialSteps_.reserve(2 * TutorialManager::kStepCount);
}

// Notes each step as it appears and closes, and taps OK once it has popped up.
bool AutoPlayer::Tutorial() {
    TutorialManager* tutorial = player_->tutorial;
    const int step = tutorial ? tutorial->StepOnScreen() : -1;
    if (step != stepShown_) {
        if (stepShown_ >= 0 && !tutorialSteps_.empty()) tutorialSteps_.back().closedAt = clock_;
        if (step >= 0) tutorialSteps_.push_back({step, clock_, -1});
        stepShown_ = step;
    }
    if (step < 0) return false;
    if (task_ == Task::TapDown || task_ == Task::TapUp) return false;  // the tap goes on
    finger_.Lift();
    task_ = Task::Decide;
    if (!tutorial->OkShown() || !tapsTutorialOk) return true;
    Button* ok = tutorial->ok->GetComponent<Button>();
    if (ok && TapPoint(world_, *ok, tapAt_)) {
        task_ = Task::TapDown;
        return false;
    }
    if (ok) ok->Press();
    return true;
}

bool AutoPlayer::Covered() {
    if (screenTapUp_) {
        world_.input.QueuePointer({PointerPhase::Up, screenTap_, 0});
        screenTapUp_ = false;
        return true;
    }
    Button* target = nullptr;
    int* counted = nullptr;
    bool up = false;
    const GDPRControl* consent = GDPRControl::Instance;
    auto* ads = dynamic_cast<LocalAdService*>(&world_.GetServices().Ads());
    if (consent && consent->GDPRPanel && consent->GDPRPanel->ActiveInHierarchy()) {
        up = true;
        if (Transform* accept = consent->GDPRPanel->transform.Find("Card/AcceptButton"))
            target = accept->gameObject->GetComponent<Button>();
        counted = &consentAccepted_;
    } else if (ads && ads->IsShowing()) {
        up = true;
        const bool rewarded = ads->ShowingFormat() == AdFormat::Rewarded;
        // An interstitial as soon as it can be closed; a rewarded ad once it has paid.
        if (ads->CanClose() && (!rewarded || ads->RewardEarned()))
            if (GameObject* close = world_.Find("HouseAds/Ad/Close"))
                target = close->GetComponent<Button>();
        counted = rewarded ? &rewardedWatched_ : &interstitialsClosed_;
    }
    if (!up) {
        if (covered_) {  // back to the game: whatever it was doing was interrupted
            covered_ = false;
            finger_.Lift();
            task_ = Task::Decide;
        }
        return false;
    }
    if (!covered_) {
        covered_ = true;
        finger_.Lift();
    }
    if (target && target->IsActiveAndEnabled() && TapPoint(world_, *target, screenTap_)) {
        world_.input.QueuePointer({PointerPhase::Down, screenTap_, 0});
        screenTapUp_ = true;
        ++*counted;
    }
    return true;
}

void AutoPlayer::BeforeFrame(double dt) {
    if (Covered()) return;
    const Scene* scene = world_.ActiveScene();
    if (DataManager::Instance != data_ || scene != scene_) {  // a scene (re)loaded: start over
        data_ = DataManager::Instance;
        scene_ = scene;
        map_ = data_ ? nullptr : world_.FindObjectOfType<MapControl>();
        finger_.Lift();
        task_ = data_ ? Task::Enter : Task::Decide;
        taskTime_ = 0;
    }
    // A loading screen covers the game: a person waits for it to lift.
    if (AreaLoader::instance && !AreaLoader::instance->loadingCompleted) {
        if (finger_.IsDown()) finger_.Lift();
        return;
    }
    if (map_ && CashManager::instance) {
        taskTime_ += dt;
        PlayMap();
        if (finger_.State() == WalkState::Walking) finger_.Step(dt);
        return;
    }
    player_ = data_ ? data_->player : nullptr;
    counter_ = data_ ? data_->cashCounterManager : nullptr;
    if (!data_ || !player_ || !CashManager::instance) return;
    taskTime_ += dt;
    sinceDesk_ += dt;
    sinceLevel_ += dt;
    sinceLook_ += dt;
    clock_ += dt;
    if (Tutorial()) return;
    NoteSkips();
    switch (task_) {
        case Task::Decide:
            Decide();
            break;
        case Task::Enter: {
            // From the street through the door: bumping it lets the first customer in.
            task_ = Task::Decide;
            GameObject* door = world_.FindWithTag(Tags::Door);
            if (door && player_->transform().Position().z < door->transform.Position().z)
                Walk(door->transform.Position(), Task::ToDoor);
            break;
        }
        case Task::AtPile:
            Pile(dt);
            break;
        case Task::AtShelf:
            Shelf(dt);
            break;
        case Task::AtCounter:
            Counter();
            break;
        case Task::AtSpot:
            Spot();
            break;
        case Task::AtTruck:
            Truck(dt);
            break;
        case Task::WatchAd:
            // The rush's ad: watched to the end, then closed with its reward.
            if (taskTime_ >= kAdSeconds) {
                if (auto* ads = dynamic_cast<ScriptedAdService*>(&world_.GetServices().Ads());
                    ads && ads->IsShowing())
                    ads->Close(true);
                task_ = Task::Decide;
            }
            break;
        case Task::TapDown:
            world_.input.QueuePointer({PointerPhase::Down, tapAt_, 0});
            task_ = Task::TapUp;
            break;
        case Task::TapUp:
            world_.input.QueuePointer({PointerPhase::Up, tapAt_, 0});
            task_ = afterTap_;
            sinceLook_ = 0;
            break;
        case Task::PushDesk:
            PushDesk(dt);
            break;
        case Task::AtDesk:
            if (const StaffPanelControl* p = controller()->StaffPanelArea01; p && p->IsOpen()) {
                task_ = Task::InStaffPanel;
                sinceLook_ = 0;
                deskFailures_ = 0;
            } else if (taskTime_ > 1.0) {
                // Nothing opened: it was against the desk already, or held up on the way.
                // Step back and run in again, once; then leave it for a while.
                if (deskTries_++ < 1) {
                    Walk(data_->staffDesk->transform.Position() + Vector3(0, 0, kDeskFront + 1),
                         Task::ToDesk);
                } else {
                    ++deskFailures_;
                    task_ = Task::Decide;
                }
            }
            break;
        case Task::InStaffPanel:
            StaffPanel();
            break;
        case Task::InUpgrades:
            Upgrades();
            break;
        default:
            break;  // walking
    }
    if (finger_.State() == WalkState::Walking) {
        if (finger_.WalkSeconds() > kWalkLimit) {
            finger_.Lift();
            ++walksGivenUp_;
            task_ = Task::Decide;
        } else if (finger_.Step(dt) == WalkState::Arrived) {
            Arrive();
        }
    }
}

void AutoPlayer::Walk(const Vector3& goal, Task walking) {
    finger_.WalkTo(goal);
    task_ = walking;
    taskTime_ = 0;
}

// A walk ended: the task at its end begins.
void AutoPlayer::Arrive() {
    taskTime_ = 0;
    sinceChange_ = 0;
    lastCarried_ = Carried(product_);
    switch (task_) {
        case Task::ToPile:
            task_ = Task::AtPile;
            break;
        case Task::ToShelf:
            task_ = Task::AtShelf;
            break;
        case Task::StepAway:
            task_ = Task::ToShelf;
            Walk(data_->ShelfObject(product_)->transform.Position(), Task::ToShelf);
            break;
        case Task::ToCounter:
            task_ = Task::AtCounter;
            break;
        case Task::ToSpot:
            boughtBefore_ = data_->shelfUnlockNumber;
            task_ = Task::AtSpot;
            break;
        case Task::ToDesk:
            task_ = Task::PushDesk;
            break;
        case Task::ToAisle:
            Walk(TruckAisle(kAisleBottom), Task::ToAisleEnd);
            break;
        case Task::ToAisleEnd:
            Walk(kOutside, Task::ToOutside);
            break;
        case Task::ToOutside:
            Walk(TruckPlace(), Task::ToTruck);
            break;
        case Task::ToTruck:
            task_ = Task::AtTruck;
            lastCarried_ = CarriedForTruck();
            break;
        default:
            task_ = Task::Decide;
            break;
    }
}

void AutoPlayer::Decide() {
    const int money = CashManager::instance->money;
    idle_ = false;
    retried_ = false;
    // 0. A panel on screen is dealt with first: it covers the joystick.
    if (const PlayerUpdateButtonManager* b = PlayerUpdateButtonManager::Instance;
        b && b->playerUpgradeManager &&
        (b->playerUpgradeManager->IsOpen() ||
         (b->playerUpgradeManager->LevelUpBonusPanelControl &&
          b->playerUpgradeManager->LevelUpBonusPanelControl->IsOpen()))) {
        finger_.Lift();
        task_ = Task::InUpgrades;
        taskTime_ = 0;
        return;
    }
    if (controller() && controller()->StaffPanelArea01 &&
        controller()->StaffPanelArea01->IsOpen()) {
        finger_.Lift();
        task_ = Task::InStaffPanel;
        return;
    }
    if (AdShowing()) {  // a rush's ad is on screen: watch it
        task_ = Task::WatchAd;
        taskTime_ = 0;
        return;
    }
    // 1b. A rush, when offered.
    if (TapRush()) return;
    // 1c. The next shop, once this one is bought out and its price is in the wallet.
    if (LeaveForNextShop(money)) return;
    // 2. The next shelf.
    if (ShelfUnlockManager* spot = NextSpot(); spot && spot->price > 0 && money >= spot->price) {
        spot_ = spot;
        Walk(spot->transform().Position(), Task::ToSpot);
        return;
    }
    // 2b. The staff desk, when its sign waves.
    if (DeskCalls()) {
        sinceDesk_ = 0;
        deskTries_ = 0;
        Walk(data_->staffDesk->transform.Position() + Vector3(0, 0, kDeskFront), Task::ToDesk);
        return;
    }
    // 2c. The level button, when it glows or its tick wobbles.
    if (LevelButtonCalls()) {
        sinceLevel_ = 0;
        finger_.Lift();
        Tap(PlayerUpdateButtonManager::Instance->playerUpdateButton->GetComponent<Button>(),
            Task::InUpgrades);
        return;
    }
    // 3. The counter.
    Transform* place = counter_ ? counter_->transform().Find("CashierPos") : nullptr;
    if (place && CounterNeedsMe()) {
        Walk(place->Position(), Task::ToCounter);
        return;
    }
    // 3b. A waiting truck's order, as its display shows it.
    forTruck_ = false;
    if (TruckWaiting()) {
        if (CarriedForTruck() > 0) {
            ++truckTrips_;
            Walk(TruckPlace(), Task::ToTruck);
            return;
        }
        for (ProductType t : kAllProducts) {
            const int wanted = ShownWanted(t);
            // Worth the walk only with hands free for the order (or a good part of it).
            const int free = player_->capacity - CarriedTotal();
            if (wanted <= 0 || !Bought(t) || free < std::min(wanted, kWorthATrip)) continue;
            product_ = t;
            forTruck_ = true;
            truckWant_ = wanted;
            Walk(data_->InventoryObject(t)->transform.Position(), Task::ToPile);
            return;
        }
    }
    // 4. What it carries, to a shelf with room.
    for (const ItemPositionControl* item : player_->Inventory) {
        const ShelfManager* shelf = data_->ShelfList(item->productType);
        if (Bought(item->productType) && shelf && shelf->count < shelf->Capacity()) {
            product_ = item->productType;
            Walk(data_->ShelfObject(product_)->transform.Position(), Task::ToShelf);
            return;
        }
    }
    // 5. The emptiest shelf, from its pile.
    if (ShelfManager* shelf = EmptiestShelf(); shelf && CarriedTotal() < player_->capacity) {
        product_ = shelf->productType;
        ++trips_;
        Walk(data_->InventoryObject(product_)->transform.Position(), Task::ToPile);
        return;
    }
    // 6. Wait at the counter.
    if (!place) return;
    idle_ = true;
    if (glm::distance(Flat(player_->transform().Position()), Flat(place->Position())) <
        kAtCounter) {
        task_ = Task::AtCounter;
        taskTime_ = 0;
    } else {
        Walk(place->Position(), Task::ToCounter);
    }
}

bool AutoPlayer::LeaveForNextShop(int money) {
    const int next = data_->areaNumber + 1;
    if (next > 3 || data_->shelfUnlockNumber < kShelvesToLeave) return false;
    if (world_.GetServices().Prefs().GetInt(Keys::AreaOpened.For(next), 0) == 1) return false;
    if (money < MapShopPrice(next)) return false;
    GameObject* exit = world_.Find("Floor/MapExitDoor");
    if (!exit) return false;
    Walk(exit->transform.Position(), Task::ToMapExit);
    return true;
}

MapBuildingControl* AutoPlayer::Building(int area) const {
    if (!map_ || area < 1 || area > static_cast<int>(map_->mapBuildings.size())) return nullptr;
    return map_->mapBuildings[static_cast<size_t>(area - 1)];
}

// On the map: the first shop it can buy now, else into the newest open shop. Either way the
// scene changes when it gets there.
void AutoPlayer::PlayMap() {
    if (task_ == Task::OnMap) {
        if (finger_.State() != WalkState::Walking && taskTime_ > kSpotPatience * 3)
            task_ = Task::Decide;  // nothing happened: think again
        return;
    }
    const int money = CashManager::instance->money;
    GameObject* goal = nullptr;
    for (int area = 2; area <= 3 && !goal; ++area) {
        MapBuildingControl* b = Building(area);
        if (b && !b->shopUnlocked && b->CanBeBought() && money >= b->UnlockPrice &&
            b->areaUnlockPriceDisplay)
            goal = b->areaUnlockPriceDisplay;
    }
    for (int area = 3; area >= 1 && !goal; --area)
        if (MapBuildingControl* b = Building(area); b && b->shopUnlocked)
            if (Transform* door = b->transform().Find("Door")) goal = door->gameObject;
    if (!goal) return;
    finger_.WalkTo(goal->transform.Position());
    task_ = Task::OnMap;
    taskTime_ = 0;
}

// Counts the time since the number of product_ carried last changed.
void AutoPlayer::WatchCarried(int carried, double dt) {
    if (carried != lastCarried_) {
        lastCarried_ = carried;
        sinceChange_ = 0;
    } else {
        sinceChange_ += dt;
    }
}

// Stands in the pile until it carries what the shelf can take or all it can carry.
void AutoPlayer::Pile(double dt) {
    const ShelfManager* shelf = data_->ShelfList(product_);
    const int carried = Carried(product_);
    WatchCarried(carried, dt);
    const int room = shelf ? shelf->Capacity() - shelf->count : 0;
    const int hands = player_->capacity - (CarriedTotal() - carried);
    const bool enough = carried >= std::min(forTruck_ ? truckWant_ : room, hands);
    if (enough || sinceChange_ > kPickUpPatience) {
        if (forTruck_ && carried > 0) {
            // Out by the middle aisle, clear of the shelves, which would take their product
            // from the stack on the way.
            ++truckTrips_;
            Walk(TruckAisle(kAisleTop), Task::ToAisle);
        } else if (carried > 0)
            Walk(data_->ShelfObject(product_)->transform.Position(), Task::ToShelf);
        else
            task_ = Task::Decide;
    }
}

// Stands at the shelf while the items go on; walks out and in again when nothing moves
// (it was inside the shelf's trigger already, so walking up did not start the unloading).
void AutoPlayer::Shelf(double dt) {
    const ShelfManager* shelf = data_->ShelfList(product_);
    const int carried = Carried(product_);
    WatchCarried(carried, dt);
    if (carried == 0 || !shelf || shelf->count >= shelf->Capacity()) {
        task_ = Task::Decide;
    } else if (sinceChange_ > kUnloadPatience) {
        if (retried_) {
            task_ = Task::Decide;
            return;
        }
        retried_ = true;
        const Vector3 front =
            data_->ShelfObject(product_)->transform.Position() + Vector3(0, 0, -kStepAway);
        Walk(front, Task::StepAway);
    }
}

void AutoPlayer::Counter() {
    const CashCounterManager& c = *counter_;
    if (idle_) {
        // Serving and collecting happen by standing here; look for better work now and then.
        if (taskTime_ >= kIdleLook) Decide();
        return;
    }
    const bool serving = !c.isCashier && !c.customers.empty();
    const bool collecting = !c.canCollectMoney && (!c.Moneys.empty() || c.ismoneyMove);
    if (taskTime_ >= kCounterAtMost || (taskTime_ >= kCounterAtLeast && !serving && !collecting))
        task_ = Task::Decide;
}

void AutoPlayer::Spot() {
    if (data_->shelfUnlockNumber > boughtBefore_ && !player_->UnlockingShelf) {
        spotFailures_ = 0;
        task_ = Task::Decide;
        return;
    }
    if (player_->UnlockingShelf || taskTime_ < kSpotPatience) return;
    // Standing here did not start the purchase: the spot is out of reach from where the walk
    // ended. Try again a few times, then leave that spot alone.
    spotFailures_ = failedSpot_ == spot_ ? spotFailures_ + 1 : 1;
    failedSpot_ = spot_;
    task_ = Task::Decide;
}

// Stands by the truck while it takes the order's pieces; walks out and in again when
// nothing moves (it arrived inside the loading zone, so the hand-over did not start).
void AutoPlayer::Truck(double dt) {
    const int carried = CarriedForTruck();
    WatchCarried(carried, dt);
    if (carried == 0 || !TruckWaiting()) {
        task_ = Task::Decide;
    } else if (sinceChange_ > kTruckPatience) {
        if (retried_) {
            task_ = Task::Decide;
            return;
        }
        retried_ = true;
        Walk(TruckPlace() + Vector3(0, 0, 4.5f), Task::ToDoor);
    }
}

Vector3 AutoPlayer::TruckAisle(float z) const {
    const float column = data_->ShelfObject(product_)->transform.Position().x;
    float x = 0;  // the outer columns' products go down the middle
    if (std::abs(column) < 5) x = column < 0 ? 5.0f : -5.0f;
    return {x, 0, z};
}

bool AutoPlayer::TruckWaiting() const {
    const TruckManager* truck = TruckManager::instance;
    return truck && truck->TruckPresent();
}

int AutoPlayer::ShownWanted(ProductType t) {
    const TruckManager* truck = TruckManager::instance;
    if (!truck) return 0;
    const std::string_view picture = LookOf(t).name;
    for (const TruckItemDisplayControl* slot : truck->truckItemDisplayControls) {
        if (!slot || !slot->gameObject->ActiveInHierarchy() || !slot->displayLogo) continue;
        if (slot->displayLogo->sprite != picture) continue;
        if (!slot->itemCounttext || !slot->itemCounttext->gameObject->ActiveInHierarchy())
            return 0;  // ticked
        return std::atoi(slot->itemCounttext->text.c_str());
    }
    return 0;
}

int AutoPlayer::CarriedForTruck() const {
    int n = 0;
    for (ProductType t : kAllProducts)
        if (ShownWanted(t) > 0) n += Carried(t);
    return n;
}

Vector3 AutoPlayer::TruckPlace() const {
    const TruckManager* truck = TruckManager::instance;
    Transform* zone = truck ? truck->transform().Find("LoadZone") : nullptr;
    // Its side towards the shop: where a person walks up to it.
    return zone ? zone->Position() + Vector3(0, 0, 1.5f) : player_->transform().Position();
}

// Taps the rush button while it is offered; an ad it opens is watched in WatchAd.
bool AutoPlayer::TapRush() {
    const RushManager* rush = RushManager::instance;
    if (!rush || rush->rush || !rush->rushButtonControl) return false;
    RushButtonControl& control = *rush->rushButtonControl;
    if (control.rushState != RushState::Offered) return false;
    Button* button = control.GetComponent<Button>();
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    ++rushTaps_;
    if (TapPoint(world_, *button, tapAt_)) {
        task_ = Task::TapDown;
        return true;
    }
    button->Press();
    return false;
}

bool AutoPlayer::AdShowing() const {
    const auto* ads = dynamic_cast<const ScriptedAdService*>(&world_.GetServices().Ads());
    return ads && ads->IsShowing();
}

bool AutoPlayer::CounterNeedsMe() const {
    const CashCounterManager& c = *counter_;
    if (!c.isCashier && !c.customers.empty()) return true;
    if (c.canCollectMoney || c.Moneys.empty()) return false;
    if (c.Moneys.size() >= kManyBills) return true;
    const ShelfUnlockManager* spot = NextSpot();
    const long long onDesk =
        static_cast<long long>(c.Moneys.size()) * CashManager::instance->increaseAmount;
    return spot && spot->price > 0 && CashManager::instance->money + onDesk >= spot->price;
}

bool AutoPlayer::Bought(ProductType t) const {
    const GameObject* shelf = data_->ShelfObject(t);
    return data_->ShelfUnlocked(t) && shelf && shelf->ActiveInHierarchy();
}

ShelfUnlockManager* AutoPlayer::NextSpot() const {
    for (ShelfUnlockManager* spot : data_->unlockers) {
        if (!spot || !spot->gameObject->ActiveInHierarchy()) continue;
        if (spot->shelf && spot->shelf->ActiveSelf()) continue;  // bought
        if (spot == failedSpot_ && spotFailures_ >= kSpotTries) continue;
        return spot;
    }
    return nullptr;
}

ShelfManager* AutoPlayer::EmptiestShelf() const {
    ShelfManager* best = nullptr;
    float bestFill = 2;
    for (int i = 0; i < kProductCount; ++i) {
        const auto t = static_cast<ProductType>(i);
        ShelfManager* shelf = data_->ShelfList(t);
        if (!shelf || !Bought(t) || shelf->Capacity() <= 0) continue;
        const int room = shelf->Capacity() - shelf->count - Carried(t);
        if (room < std::min(kWorthATrip, shelf->Capacity())) continue;
        const float fill = static_cast<float>(shelf->count) / static_cast<float>(shelf->Capacity());
        if (fill < bestFill) {
            bestFill = fill;
            best = shelf;
        }
    }
    return best;
}

int AutoPlayer::Carried(ProductType t) const {
    int n = 0;
    for (const ItemPositionControl* item : player_->Inventory) n += item->productType == t;
    return n;
}

int AutoPlayer::CarriedTotal() const {
    return static_cast<int>(player_->Inventory.size());
}

Button* AutoPlayer::CashierButton() const {
    const auto* row = world_.FindObjectOfType<CashierUnlockPanelControl>(true);
    return row && row->UnlockButton ? row->UnlockButton->gameObject->GetComponent<Button>()
                                    : nullptr;
}

bool AutoPlayer::DeskCalls() const {
    const HireManager* hire = data_->hireManagerArea01;
    if (!hire || !hire->hireImage || !data_->staffDesk || !controller()) return false;
    if (sinceDesk_ < kDeskAgain * (1 + deskFailures_)) return false;
    // The desk is there and its sign is up (shrunk to nothing while there is nothing to buy).
    return data_->staffDesk->transform.LocalScale().x > 0.5f &&
           hire->hireImage->transform().LocalScale().x > 0.5f;
}

bool AutoPlayer::LevelButtonCalls() const {
    const PlayerUpdateButtonManager* b = PlayerUpdateButtonManager::Instance;
    if (!b || !Shown(b->playerUpdateButton) || sinceLevel_ < kLevelAgain) return false;
    return (b->Glow && b->Glow->ActiveSelf()) ||
           (b->AvailabilityTick && b->AvailabilityTick->ActiveSelf());
}

// Runs at the desk, the finger held down, until the panel opens or a moment has passed.
void AutoPlayer::PushDesk(double /*dt*/) {
    const Vector2 from{360, 600};
    const StaffPanelControl* panel = controller() ? controller()->StaffPanelArea01 : nullptr;
    if (!pushing_) {
        // A lift and a press within one physics step would read as one long touch from the
        // walk's anchor: let a few steps pass first.
        if (taskTime_ < 0.1) return;
        world_.input.QueuePointer({PointerPhase::Down, from, 0});
        pushing_ = true;
        taskTime_ = 0;
        return;
    }
    // Screen right runs along +x and screen up along +z: the finger points at the desk.
    const Vector3 d = data_->staffDesk->transform.Position() - player_->transform().Position();
    const Vector2 to = from + Normalized(Vector2(d.x, d.z)) * 100.0f;
    if (taskTime_ < kDeskPush && !(panel && panel->IsOpen())) {
        world_.input.QueuePointer({PointerPhase::Move, to, 0});
        return;
    }
    world_.input.QueuePointer({PointerPhase::Up, to, 0});
    pushing_ = false;
    task_ = Task::AtDesk;
    taskTime_ = 0;
}

bool AutoPlayer::Buyable(const UpdateButtonControl* price, bool upgrade) const {
    if (!price || !price->gameObject->ActiveInHierarchy() || !price->Affordable()) return false;
    return !upgrade || price->Price * kUpgradeShare <= CashManager::instance->money;
}

void AutoPlayer::Tap(Button* button, Task then) {
    // The same button again and again with nothing changing: the tap does not reach it.
    const int money = CashManager::instance->money;
    if (button && button == lastTapped_ && money == moneyAtTap_) {
        if (++sameTaps_ > 3) {
            sameTaps_ = 0;
            if (controller() && controller()->StaffPanelArea01)
                controller()->StaffPanelArea01->ClosePanel();
            task_ = Task::Decide;
            return;
        }
    } else {
        sameTaps_ = 0;
    }
    lastTapped_ = button;
    moneyAtTap_ = money;
    afterTap_ = then;
    sinceLook_ = 0;
    taskTime_ = 0;
    if (!button) {
        task_ = then;
        return;
    }
    if (TapPoint(world_, *button, tapAt_)) {
        task_ = Task::TapDown;
        return;
    }
    button->Press();
    task_ = then;
}

// In the staff panel: the cashier, the assistants, then the upgrades; then it closes it.
void AutoPlayer::StaffPanel() {
    StaffPanelControl* panel = controller() ? controller()->StaffPanelArea01 : nullptr;
    if (!panel || !panel->IsOpen()) {  // buying the cashier closes it
        task_ = Task::Decide;
        return;
    }
    if (sinceLook_ < kLookPace) return;
    if (auto* row = world_.FindObjectOfType<CashierUnlockPanelControl>();
        row && Buyable(row->UnlockButton, false))
        return Tap(ButtonOf(row->UnlockButton), Task::InStaffPanel);
    if (panel->_selectedPanelType == SelectedPanelType::unlock) {
        if (const AssistantUnlockPanelControl* list = panel->assistantUnlockPanelControl)
            for (const AssistantPanelManager& r : list->assistantPanelManagers)
                if (r.assistantPanelControl &&
                    Buyable(r.assistantPanelControl->UnlockButton, false))
                    return Tap(ButtonOf(r.assistantPanelControl->UnlockButton), Task::InStaffPanel);
        if (Shown(panel->AssitantUpdateButton) && panel->asstUndateTick &&
            panel->asstUndateTick->ActiveSelf())
            return Tap(panel->AssitantUpdateButton->GetComponent<Button>(), Task::InStaffPanel);
    } else if (data_->assistantUpdateManager) {
        for (const AssistantUpgradePanelControl* tab :
             data_->assistantUpdateManager->assistantUpgradePanelControls) {
            if (!tab) continue;
            for (UpdateButtonControl* b :
                 {tab->CapacityUpdateButton, tab->SpeedUpdateButton, tab->MagnetUpdateButton})
                if (Buyable(b, true)) return Tap(ButtonOf(b), Task::InStaffPanel);
        }
    }
    Transform* close = panel->transform().Find("CloseButton");
    Tap(close ? close->gameObject->GetComponent<Button>() : nullptr, Task::Decide);
    if (task_ == Task::Decide && panel->IsOpen()) panel->ClosePanel();
}

// After a tap on the level button: the bonus when it is offered, then the upgrade rows.
void AutoPlayer::Upgrades() {
    const PlayerUpdateButtonManager* b = PlayerUpdateButtonManager::Instance;
    PlayerUpgradeManager* m = b ? b->playerUpgradeManager : nullptr;
    if (!m || sinceLook_ < kLookPace) return;
    LevelUpBonusPanelControl* bonus = m->LevelUpBonusPanelControl;
    if (bonus && bonus->IsOpen()) {
        if (Shown(bonus->claimButton))
            return Tap(bonus->claimButton->GetComponent<Button>(), Task::InUpgrades);
        return;  // "LEVEL UPDATED": the upgrade panel follows
    }
    if (!m->IsOpen()) {
        if (taskTime_ > 3) task_ = Task::Decide;
        return;
    }
    for (UpdateButtonControl* price : {m->pickupButton, m->capacityButton, m->magnetButton})
        if (Buyable(price, true)) return Tap(ButtonOf(price), Task::InUpgrades);
    Transform* close = m->playerUpdatePanel->transform.Find("CloseButton");
    Tap(close ? close->gameObject->GetComponent<Button>() : nullptr, Task::Decide);
}

void AutoPlayer::Skip(bool& noted, std::string line) {
    if (noted) return;
    noted = true;
    skipped_.push_back(std::move(line));
}

// Notes, once each, what a person would do now but the interface does not offer yet.
void AutoPlayer::NoteSkips() {
    const int money = CashManager::instance->money;
    if (!cashierNoted_ && counter_ && !counter_->isCashier &&
        money >= counter_->CashierUnlockPrice) {
        if (!CashierButton())
            Skip(cashierNoted_, "cashier: affordable at $" + std::to_string(money) +
                                    ", but its price button has no Button to tap");
        else if (tapTried_ && task_ == Task::Decide)
            Skip(cashierNoted_, "cashier: pressing its price button did not buy it");
    }
    if (!spotNoted_ && failedSpot_ && spotFailures_ >= kSpotTries)
        Skip(spotNoted_, "spot " + failedSpot_->gameObject->Path() +
                             ": standing on it did not start the purchase");
}

}  // namespace sf
