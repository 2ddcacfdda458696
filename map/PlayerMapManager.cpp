/*
 * Turns standing in a shop's buying volume into a purchase. OnTriggerStay finds the building and
 * TryToBuy adds up the standing time, then either shows the notification or starts UnlockNewShop.
 * That routine freezes the player, counts the price down, opens the shop and charges the wallet.
 * UnlockingNewShop_ blocks further offers while it runs, and leaving the volume clears the time.
 */
#include "map/PlayerMapManager.h"

#include "core/Tags.h"
#include "map/MapBuildingControl.h"
#include "money/CashManager.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/ParticleBurst.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "progression/GeneralNotificationControl.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace sf {

namespace {
constexpr float kStandTime = 0.5f;  // a player passing by does not trigger the offer
constexpr float kStepSeconds = 0.07f;
constexpr int kSteps = 10;  // the price counts down in tenths
const Vector3 kNoteRise{0, 3.5f, 0};
const Vector3 kFeet{0, -1.019997f, 0};

void Feedback(HapticType haptic, SFXType sound) {
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(haptic);
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(sound, 1);
}
}  // namespace

void PlayerMapManager::Awake() {
    if (generalNotification) generalNotification->Prepare();  // switched on when first shown
}

void PlayerMapManager::OnTriggerStay(Collider& other) {
    if (UnlockingNewShop_ || !other.gameObject->CompareTag(Tags::Unlock)) return;
    if (auto* building = other.gameObject->GetComponentInParent<MapBuildingControl>())
        TryToBuy(*building);
}

void PlayerMapManager::OnTriggerExit(Collider& other) {
    if (!other.gameObject->CompareTag(Tags::Unlock)) return;
    if (generalNotification) generalNotification->DisableNotification();
    // Short visits do not add up: each entry has to last the full standing time.
    time = 0;
}

void PlayerMapManager::TryToBuy(MapBuildingControl& building) {
    if (!building.CanBeBought()) return;
    time += GetWorld().time.fixedDeltaTime;
    // The small tolerance absorbs rounding in the summed steps. With 0.02 s steps, 25 of them
    // should make 0.5, but the float sum may end just below it and would cost one more step.
    if (time < kStandTime - 1e-4f) return;
    const int money = CashManager::instance ? CashManager::instance->money : 0;
    if (money < building.UnlockPrice) {
        if (generalNotification)
            generalNotification->EnableNotification(transform().Position() + kNoteRise,
                                                    "NOT ENOUGH MONEY", false);
        // Starts the wait again, so the message is raised once per half second of standing and not
        // on every physics step.
        time = 0;
    } else if (building.UnlockPrice > 0 && !building.shopUnlocked) {
        time = 0;
        StartRoutine(UnlockNewShop(&building));
    }
}

Routine PlayerMapManager::UnlockNewShop(MapBuildingControl* shopToUnlock) {
    UnlockingNewShop_ = true;
    if (playerController) playerController->canMove = false;
    // The starting price is kept because UnlockPrice shrinks in the loop, and each step has to
    // stay a tenth of the original.
    const int unit = shopToUnlock->UnlockPrice;
    // A price of 255 drops by 25 ten times and stops at 5; the integer division leaves at most 9,
    // which is cleared below. A price of 9 or less skips the loop, so the step is never 0 and the
    // loop ends.
    while (shopToUnlock->UnlockPrice > 9) {
        shopToUnlock->UnlockPrice -= unit / kSteps;
        shopToUnlock->ShowUnlockPrice();
        Feedback(HapticType::LightImpact, SFXType::MoneyExpense);
        co_await WaitForSeconds{kStepSeconds};
    }
    if (playerController) playerController->canMove = true;
    if (confetti) {
        confetti->transform().SetPosition(transform().Position() + kFeet);
        confetti->Play();
    }
    Feedback(HapticType::Success, SFXType::ShelfUnlock);
    // Also bars a second purchase, as TryToBuy requires a price above 0. The wallet is charged
    // Price, which the countdown leaves untouched.
    shopToUnlock->UnlockPrice = 0;
    shopToUnlock->ShopUnlocked(shopToUnlock->AreaIndex);
    // Paid in the same step as the shop opens: the load it starts cannot come in between.
    if (CashManager::instance) CashManager::instance->UpdateMoney(-shopToUnlock->Price);
    UnlockingNewShop_ = false;
}

void PlayerMapManager::Inspect(Inspector& v) {
    v.Field("time", time);
    v.Field("UnlockingNewShop", UnlockingNewShop_);
}

}  // namespace sf
