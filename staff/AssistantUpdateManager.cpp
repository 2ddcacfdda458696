/*
 * Sells three assistant upgrades and hands the resulting values to the delivery boys. A kind from
 * 0 to 2 selects both the saved step counter and the AssitantUpdateType. The counter determines
 * the next price, while the current values determine whether another step is allowed, so a
 * purchase advances both together. Each purchase, refused press or money event ends in
 * OnMoneyIncreased, which redraws the upgrade panels and rewrites the boys' speed, capacity and
 * magnet.
 */
#include "staff/AssistantUpdateManager.h"

#include "core/Keys.h"
#include "core/SavedRange.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/AssistantUpgradePanelControl.h"
#include "staff/DeliveryBoyManager.h"

namespace sf {

namespace {

// The order must follow the numeric values of AssitantUpdateType, since the same number indexes
// this array and is cast to the enum.
constexpr std::string_view kCounters[] = {Keys::AssistantSpeedSteps.stem,  // by kind
                                          Keys::AssistantCapacitySteps.stem,
                                          Keys::AssistantMagnetSteps.stem};

// Guards the index into kCounters; kinds arrive as plain integers from outside.
bool Known(int kind) {
    return kind >= 0 && kind <= 2;
}

void Feedback(HapticType haptic, SFXType sound) {
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(haptic);
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(sound, 1);
}

}  // namespace

void AssistantUpdateManager::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneyIncreased(); });
}

void AssistantUpdateManager::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

// Gives panels and boys their values once at the start, without waiting for a money event.
void AssistantUpdateManager::Start() {
    OnMoneyIncreased();
}

void AssistantUpdateManager::ClampLevels() {
    // The highest a level can reach is one step past its limit test.
    ClampSaved("levels", "assistant speed", currentSpeed, startSpeed, kSpeedLimit + kSpeedStep);
    // Capacity has no extra step in its bound: it grows by whole ones and is refused at the limit,
    // so it cannot pass it.
    ClampSaved("levels", "assistant capacity", currentCapacity, startCapacity, kCapacityLimit);
    ClampSaved("levels", "assistant magnet", currentRadious, startRadious,
               kMagnetLimit + kMagnetStep);
}

// Decides whether a step may be bought. An unknown kind gives false here and true in ShowsMax,
// which both mean there is nothing to buy.
bool AssistantUpdateManager::BelowLimit(int kind) const {
    switch (static_cast<AssitantUpdateType>(kind)) {
        case AssitantUpdateType::Speed:
            return currentSpeed < kSpeedLimit;
        case AssitantUpdateType::Capacity:
            return currentCapacity <= kCapacityLimit - 1;
        case AssitantUpdateType::Magnet:
            return currentRadious < kMagnetLimit;
    }
    return false;
}

// The speed and magnet thresholds are literals apart from the limits in BelowLimit, so a changed
// limit needs a change here too. They sit a little under 5 and 6, where Fill reaches 1, because
// repeated float additions may land just below the round value.
bool AssistantUpdateManager::ShowsMax(int kind) const {
    switch (static_cast<AssitantUpdateType>(kind)) {
        case AssitantUpdateType::Speed:
            return currentSpeed > 4.9f;
        case AssitantUpdateType::Capacity:
            return currentCapacity >= kCapacityLimit;
        case AssitantUpdateType::Magnet:
            return currentRadious > 5.9f;
    }
    return true;
}

// Maps a level to a share of the bar: speed 3 to 5 becomes 0 to 1, so 4 gives 0.5; magnet 2.6 to 6
// does likewise, so 4.3 gives 0.5. Capacity counts from zero, with 7 as full. The result is not
// clamped here.
float AssistantUpdateManager::Fill(int kind) const {
    switch (static_cast<AssitantUpdateType>(kind)) {
        case AssitantUpdateType::Speed:
            return (currentSpeed - 3) * 0.5f;
        case AssitantUpdateType::Capacity:
            return static_cast<float>(currentCapacity) / 7.0f;
        case AssitantUpdateType::Magnet:
            return (currentRadious - 2.6f) / 3.4f;
    }
    return 0;
}

// Uses the saved counter as the position on that kind's price ladder. price is meaningful to
// callers only when the result is true.
bool AssistantUpdateManager::PriceOf(int kind, int& price) {
    if (!Known(kind)) return false;
    const std::string_view key = kCounters[kind];
    const int k = ReadStepCounter(key, GetWorld().GetServices().Prefs().GetInt(key, 0));
    switch (static_cast<AssitantUpdateType>(kind)) {
        case AssitantUpdateType::Speed:
            return speedLadder_.Read(unlockSpeedPrice, k, price);
        case AssitantUpdateType::Capacity:
            return capacityLadder_.Read(unlockCapacityPrice, k, price);
        case AssitantUpdateType::Magnet:
            return radiusLadder_.Read(unlockRadiusPrice, k, price);
    }
    return false;
}

// With 100 in the wallet and a price of 100, the plain test passes and the strict one fails. A
// missing wallet or a missing price counts as not buyable.
bool AssistantUpdateManager::Buyable(int kind, bool strictly) {
    if (!Known(kind) || !BelowLimit(kind)) return false;  // the ladder is not consulted
    int price = 0;
    const CashManager* wallet = CashManager::instance;
    if (!wallet || !PriceOf(kind, price)) return false;
    return strictly ? wallet->money > price : wallet->money >= price;
}

void AssistantUpdateManager::OnUpdateButtonPressed(int assitantUpdateTypeIndex) {
    Feedback(HapticType::LightImpact, SFXType::ButtonSound);
    const int kind = assitantUpdateTypeIndex;
    int price = 0;
    // The price is read before the counter moves, so the player pays for this step; read
    // afterwards, it would be the price of the following one. A refused press changes no level or
    // money and just redraws.
    if (!Buyable(kind, false) || !PriceOf(kind, price)) {
        OnMoneyIncreased();
        return;
    }
    const std::string_view key = kCounters[kind];
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    prefs.SetInt(key, ReadStepCounter(key, prefs.GetInt(key, 0)) + 1);
    switch (static_cast<AssitantUpdateType>(kind)) {
        case AssitantUpdateType::Speed:
            currentSpeed += kSpeedStep;
            break;
        case AssitantUpdateType::Capacity:
            currentCapacity += 1;
            break;
        case AssitantUpdateType::Magnet:
            currentRadious += kMagnetStep;
            break;
    }
    // The instance is not tested again because Buyable returns true only when a wallet exists.
    CashManager::instance->UpdateMoney(-price);
    Feedback(HapticType::Success, SFXType::CashierSpawn);
    // Carries the new level to panels and boys directly, without depending on the wallet to raise
    // its event for a payment.
    OnMoneyIncreased();
}

void AssistantUpdateManager::OnMoneyIncreased() {
    for (AssistantUpgradePanelControl* panel : assistantUpgradePanelControls)
        if (panel) panel->UpdatePanel();
    UpdateAllDeliveryBoy();
}

// Assigns whole values and not increments, so repeated calls do no harm. A boy added to the list
// takes on the current levels at the next call.
void AssistantUpdateManager::UpdateAllDeliveryBoy() {
    for (DeliveryBoyManager* boy : AllDeliveryBoy) {
        if (!boy) continue;
        boy->mainSpeed = currentSpeed;
        boy->maxCap = currentCapacity;
        boy->SetMagnet(currentRadious);
    }
}

void AssistantUpdateManager::Inspect(Inspector& v) {
    v.Field("currentRadious", currentRadious);
    v.Field("currentSpeed", currentSpeed);
    v.Field("currentCapacity", currentCapacity);
    v.Field("unlockSpeedPrice", unlockSpeedPrice);
    v.Field("unlockCapacityPrice", unlockCapacityPrice);
    v.Field("unlockRadiusPrice", unlockRadiusPrice);
}

}  // namespace sf
