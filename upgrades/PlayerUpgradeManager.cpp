/*
 * Sells the player's three upgrades and keeps the level counter. Each request builds a Row, which
 * binds one upgrade's widgets, price ladder, storage keys and limits to the player, so drawing,
 * buying and the affordability test share one set of rules. The number of steps bought lives in
 * the prefs and picks the next price, while the resulting player value goes to the saves. The
 * level side is separate: products are counted through the button manager, a full counter sends
 * OpenPanel to the bonus panel, and UpdateLevelWithBonus starts the next level.
 */
#include "upgrades/PlayerUpgradeManager.h"

#include "services/TimerManager.h"

#include "core/Keys.h"

#include <string_view>

#include "core/DataManager.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "player/PlayerManager.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

namespace {

// The counter keys are used with the prefs and the value keys with the saves; swapping the stores
// would lose track of earlier purchases.
constexpr std::string_view kMagnetCounter = Keys::PlayerMagnetSteps.stem;
constexpr std::string_view kMagnetValue = Keys::PlayerReach.stem;
constexpr std::string_view kPickUpCounter = Keys::PlayerPickUpSteps.stem;
constexpr std::string_view kPickUpValue = Keys::PlayerPickUp.stem;
constexpr std::string_view kCapacityCounter = Keys::PlayerCapacitySteps.stem;
constexpr std::string_view kCapacityValue = Keys::PlayerCapacity.stem;
constexpr float kOpenSeconds = 0.25f;

// A component is shown or hidden through its whole game object, and an unassigned widget is
// skipped.
void Show(Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// One row of the panel with the rules of its upgrade.
struct PlayerUpgradeManager::Row {
    Kind kind;
    UpdateButtonControl* button;
    RewardedButtonControl* ad;
    Image* bar;
    GameObject* max;
    const std::vector<int>& ladder;
    const PriceLadder& reader;
    std::string_view counterKey;
    std::string_view valueKey;
    // A reference, so a Row can be built only while the manager's player is set.
    PlayerManager& player;

    float Value() const {
        switch (kind) {
            case Kind::Magnet:
                return player.currentRadius;
            case Kind::PickUp:
                return player.pickUpTime;
            case Kind::Capacity:
                return static_cast<float>(player.capacity);
        }
        return 0;
    }
    // A step can still be bought. A row showing its max mark is at its limit too: the
    // pick-up row shows max from 0.51 s, and one more step would take it below its 0.5 s floor.
    bool BelowLimit() const { return BelowBound() && !MaxAtStart(); }
    bool BelowBound() const {
        switch (kind) {
            case Kind::Magnet:
                return player.currentRadius < kMagnetLimit;
            case Kind::PickUp:
                return player.pickUpTime > kPickUpLimit;
            case Kind::Capacity:
                return player.capacity < kCapacityLimit;
        }
        return false;
    }
    bool MaxAfterPurchase() const {
        switch (kind) {
            case Kind::Magnet:
                // Repeated steps of 0.33333334 can land a hair beside 8, so 7.98 already counts as
                // full; a radius one step lower, about 7.67, does not.
                return player.currentRadius > 7.98f;
            case Kind::PickUp:
                return player.pickUpTime < 0.52f;
            case Kind::Capacity:
                return player.capacity >= kCapacityLimit;
        }
        return true;
    }
    bool MaxAtStart() const {
        switch (kind) {
            case Kind::Magnet:
                return player.currentRadius >= 7.98f;
            case Kind::PickUp:
                return player.pickUpTime <= 0.52f;
            case Kind::Capacity:
                return player.capacity >= kCapacityLimit;
        }
        return true;
    }
    // The bar runs from 0 to 1: a radius of 4 gives 0.5, and so does a capacity of 10. Pick-up
    // time improves downwards, so 1 s is empty, 0.75 s is half and 0.5 s is full.
    float Fill() const {
        switch (kind) {
            case Kind::Magnet:
                return player.currentRadius * 0.125f;
            case Kind::PickUp:
                return (1 - player.pickUpTime) * 2;
            case Kind::Capacity:
                return static_cast<float>(player.capacity) / 20.0f;
        }
        return 0;
    }
    // Const covers the Row only; the step changes the live player through the reference.
    void ApplyStep() const {
        switch (kind) {
            case Kind::Magnet:
                player.currentRadius += kMagnetStep;
                break;
            case Kind::PickUp:
                player.pickUpTime -= kPickUpStep;
                break;
            case Kind::Capacity:
                player.capacity += 1;
                break;
        }
    }
    // Capacity is a whole number and is stored as an int; the other two keep their fractions as
    // floats.
    void SaveValue(SaveStore& saves) const {
        if (kind == Kind::Capacity)
            saves.SetInt(valueKey, player.capacity);
        else
            saves.SetFloat(valueKey, Value());
    }
    void ShowMax(bool max) const {
        Show(button, !max);
        Show(ad, !max);
        // The parameter hides the field of the same name, hence the explicit this.
        Show(this->max, max);
    }
    void SetBar() const {
        if (bar) bar->fillAmount = Fill();
    }
};

// The values are matched to Row's fields by position, so a change in the order of the fields must
// be repeated in each return here. Callers check player first, because it is dereferenced.
PlayerUpgradeManager::Row PlayerUpgradeManager::RowOf(Kind kind) {
    switch (kind) {
        case Kind::Magnet:
            return {kind,           magnetButton,   magnetAdbutton,
                    magnetprogress, magnetMaxImage, unlockMagnetPrice,
                    magnetLadder_,  kMagnetCounter, kMagnetValue,
                    *player};
        case Kind::PickUp:
            return {kind,           pickupButton,   pickupAdButton,
                    pickupProgress, pickupMaxImage, unlockPickUpSpeedPrice,
                    pickUpLadder_,  kPickUpCounter, kPickUpValue,
                    *player};
        case Kind::Capacity:
            break;
    }
    return {kind,
            capacityButton,
            capacityAdbutton,
            capacityprogress,
            capacityMaxImage,
            unlockCapacityPrice,
            capacityLadder_,
            kCapacityCounter,
            kCapacityValue,
            *player};
}

void PlayerUpgradeManager::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneyIncreased(); });
}

void PlayerUpgradeManager::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void PlayerUpgradeManager::Start() {
    if (!player) return;
    for (Kind k : {Kind::Magnet, Kind::PickUp, Kind::Capacity}) DrawRowAtStart(k);
}

void PlayerUpgradeManager::DrawRowAtStart(Kind kind) {
    const Row row = RowOf(kind);
    const PrefStore& prefs = GetWorld().GetServices().Prefs();
    const int k = ReadStepCounter(row.counterKey, prefs.GetInt(row.counterKey, 0));
    int price = 0;
    // At the limit the ladder is not read; below it, a ladder without an entry for this step also
    // counts as max.
    const bool max = row.MaxAtStart() || !row.reader.Read(row.ladder, k, price);
    row.ShowMax(max);
    if (!max) {
        if (row.button) {
            // The price is stored before UpdateButton so that the refresh can use it.
            row.button->Price = price;
            row.button->UpdateButton();
        }
        if (row.ad) row.ad->UpdateButton();
    }
    row.SetBar();
}

void PlayerUpgradeManager::UpdateRadius() {
    Purchase(Kind::Magnet);
}
void PlayerUpgradeManager::UpdatePickUpSpeed() {
    Purchase(Kind::PickUp);
}
void PlayerUpgradeManager::UpdateCapacity() {
    Purchase(Kind::Capacity);
}

// Buys one step at the price of entry k. With a ladder of 100, 150 and k = 0, the player pays 100,
// the counter becomes 1 and the button is given 150.
void PlayerUpgradeManager::Purchase(Kind kind) {
    if (!player) return;
    const Row row = RowOf(kind);
    Services& services = GetWorld().GetServices();
    CashManager* wallet = CashManager::instance;
    const int k = ReadStepCounter(row.counterKey, services.Prefs().GetInt(row.counterKey, 0));
    int price = 0;
    if (row.BelowLimit() && !row.reader.Read(row.ladder, k, price)) {
        row.ShowMax(true);  // a short ladder: nothing more to buy
    } else if (wallet && row.BelowLimit() && wallet->money >= price) {
        services.Prefs().SetInt(row.counterKey, k + 1);
        row.ApplyStep();
        int next = 0;
        const bool hasNext = row.reader.Read(row.ladder, k + 1, next);
        if (row.button) {
            if (hasNext) row.button->Price = next;
            row.button->UpdateButton();
        }
        if (row.ad) row.ad->UpdateButton();
        // Without a next price the row closes even if the value is still below its limit.
        if (row.MaxAfterPurchase() || !hasNext) row.ShowMax(true);
        // The charge comes last, so code that reacts to the wallet change finds the counter and
        // the player's value already raised.
        wallet->UpdateMoney(-price);
    }
    // This also runs when nothing was bought, so the bar and the saved value match the player
    // after each call.
    row.SetBar();
    row.SaveValue(services.Saves());
}

// Changes nothing, but needs a player, which OnMoneyIncreased checks beforehand.
bool PlayerUpgradeManager::Affordable(Kind kind) {
    const Row row = RowOf(kind);
    if (!row.BelowLimit()) return false;  // its ladder is not consulted
    const CashManager* wallet = CashManager::instance;
    const int k = GetWorld().GetServices().Prefs().GetInt(row.counterKey, 0);
    int price = 0;
    return wallet && row.reader.Read(row.ladder, k, price) && wallet->money > price;
}

void PlayerUpgradeManager::OnMoneyIncreased() {
    if (!player || !playerUpdateButtonManager) return;
    const bool any =
        Affordable(Kind::Magnet) || Affordable(Kind::PickUp) || Affordable(Kind::Capacity);
    // The result is passed on either way, so a money event with no affordable row stops the
    // wobble.
    playerUpdateButtonManager->TickAnimation(any);
}

void PlayerUpgradeManager::OpenPanel() {
    if (DataManager* data = DataManager::Instance) data->UIOpened = true;
    Show(blackBG, true);
    // The early return leaves the upgrade panel closed behind the bonus; without a bonus panel the
    // upgrades open as usual.
    if (ShouldUpdateLevel && LevelUpBonusPanelControl) {
        LevelUpBonusPanelControl->EnablePanel();
        return;
    }
    if (playerUpdatePanel)
        GetWorld().Tweens().Scale(playerUpdatePanel, 1.0f, kOpenSeconds).SetEase(Ease::OutBack);
}

void PlayerUpgradeManager::ClosePanel() {
    if (DataManager* data = DataManager::Instance) data->UIOpened = false;
    Show(blackBG, false);
    if (playerUpdatePanel) {
        // An opening tween still running would scale the panel up again after the reset to 0.
        GetWorld().Tweens().Kill(playerUpdatePanel);
        playerUpdatePanel->transform.SetLocalScale(Vector3(0.0f));
    }
}

bool PlayerUpgradeManager::IsOpen() const {
    // Read from the scale, so the panel counts as open only once its opening tween has passed the
    // halfway point.
    return playerUpdatePanel && playerUpdatePanel->transform.LocalScale().x > 0.5f;
}

void PlayerUpgradeManager::LevelUpgrade() {
    // The button manager does the counting; without one, products are not counted.
    if (playerUpdateButtonManager) playerUpdateButtonManager->UpdateLevel();
}

void PlayerUpgradeManager::UpdateLevelWithBonus(float delay) {
    // Clearing the flag lets UpdateLevel count products again.
    ShouldUpdateLevel = false;
    TimerManager* timer = TimerManager::instance;
    if (timer) timer->IncreaseLevelPlayTime();  // the level just finished
    // The play time is added before this line and reset after it, so it is booked while the old
    // level number still stands.
    currentLevel += 1;
    if (timer) {
        timer->ResetLevelPlayTime();
        timer->RecordLevelStartTime();
    }
    currentProductNumber = 0;
    // Level 2 needs 50 products, level 3 needs 75.
    maxProductNumber = currentLevel * 25;
    // The counters have changed already and only the button waits. A product counted during the
    // delay redraws the bar and level early, while the glow stays until the callback. The link
    // ties the call to this component, which the lambda captures by raw pointer.
    GetWorld()
        .Tweens()
        .DelayedCall(delay,
                     [this] {
                         if (playerUpdateButtonManager)
                             playerUpdateButtonManager->UpdateLevelWithBonus();
                     })
        .SetRealTime()
        .SetLink(this);
}

void PlayerUpgradeManager::Inspect(Inspector& v) {
    v.Field("unlockMagnetPrice", unlockMagnetPrice);
    v.Field("unlockPickUpSpeedPrice", unlockPickUpSpeedPrice);
    v.Field("unlockCapacityPrice", unlockCapacityPrice);
    v.Field("currentProductNumber", currentProductNumber);
    v.Field("maxProductNumber", maxProductNumber);
    v.Field("currentLevel", currentLevel);
    v.Field("ShouldUpdateLevel", ShouldUpdateLevel);
    // Stays false while the bonus panel is shown in place of the upgrades.
    v.Field("open", IsOpen());
}

}  // namespace sf
