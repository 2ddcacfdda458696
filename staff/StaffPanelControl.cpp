/*
 * Drives a two-tab panel by switching paired objects on and off, and refreshes the availability
 * ticks when the money event fires. OnMoneyIncreased recomputes canDisplayAssistantUpdate, which
 * the hire tab's handler and OpenPanel read, so it has to run before a tab is chosen. Whether the
 * panel is open is not stored but read from its scale, which OpenPanel animates up and ClosePanel
 * sets to zero.
 */
#include "staff/StaffPanelControl.h"

#include <string>

#include "core/DataManager.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/HireManager.h"
#include "upgrades/TickWobble.h"

namespace sf {

namespace {
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void StaffPanelControl::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneyIncreased(); });
}

void StaffPanelControl::OnDisable() {
    // The subscribed lambda holds this component's pointer, so it must be removed before the
    // component goes away.
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void StaffPanelControl::OpenPanel() {
    ++timesOpened;
    GetWorld().Tweens().Scale(gameObject, 1.0f, 0.25f).SetEase(Ease::OutBack);
    Show(blackBG, true);
    // Refreshes canDisplayAssistantUpdate before the choice below reads it.
    OnMoneyIncreased();
    // The upgrade tab opens first only when nobody can be hired, an upgrade can be bought and the
    // tab is offered; otherwise, or without a hire manager, the hire tab opens.
    if (hireManager && !hireManager->CanUnlockAssitant() && hireManager->CanUpdateAssitant() &&
        canDisplayAssistantUpdate)
        OnAssitantUpdateButtonPressed();
    else
        OnAssitantUnlockButtonPressed();
    if (assistantUnlockPanelControl) {
        assistantUnlockPanelControl->UpdateAllRewardedButton();
        assistantUnlockPanelControl->CheckAssitantButtonAvailablilty();
    }
}

void StaffPanelControl::ClosePanel() {
    Show(blackBG, false);
    // Stops an opening animation still running, which would otherwise scale the panel up again
    // after the reset below.
    GetWorld().Tweens().Kill(gameObject);
    transform().SetLocalScale(Vector3(0.0f));
}

bool StaffPanelControl::IsOpen() const {
    // Half scale is the threshold, so the panel counts as open partway through its opening
    // animation.
    return transform().LocalScale().x > 0.5f;
}

void StaffPanelControl::OnAssitantUnlockButtonPressed() {
    _selectedPanelType = SelectedPanelType::unlock;
    Show(AssitantUpdateButton, canDisplayAssistantUpdate);
    Show(AssitantUpdateButtonImage, false);
    Show(AssitantUpdatePanel, false);
    Show(AssitantUnlockButton, false);
    Show(AssitantUnlockButtonImage, true);
    Show(AssitantUnlockPanel, true);
    // The rows were switched off with the other tab and missed the wallet's changes.
    if (assistantUnlockPanelControl) assistantUnlockPanelControl->UpdateAllPriceButton();
}

void StaffPanelControl::OnAssitantUpdateButtonPressed() {
    _selectedPanelType = SelectedPanelType::update;
    Show(AssitantUpdateButton, false);
    Show(AssitantUpdateButtonImage, true);
    Show(AssitantUpdatePanel, true);
    Show(AssitantUnlockButton, true);
    Show(AssitantUnlockButtonImage, false);
    Show(AssitantUnlockPanel, false);
    if (hireManager && hireManager->assistantUpdate)
        hireManager->assistantUpdate->OnMoneyIncreased();
}

void StaffPanelControl::PlaySoundHaptic() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
}

void StaffPanelControl::TickAnimation(GameObject* AvailabilityTick, bool activateTickAnimation) {
    if (!AvailabilityTick) return;
    // Each tick its own id, so the two wobble independently; made once per tick.
    std::string& id = AvailabilityTick == asstUnlockTick ? unlockTickId_ : updateTickId_;
    if (id.empty()) id = "tickAnimation" + AvailabilityTick->name;
    if (activateTickAnimation)
        StartTickWobble(AvailabilityTick, id);
    else
        StopTickWobble(AvailabilityTick, id);
}

void StaffPanelControl::OnMoneyIncreased() {
    const DataManager* d = DataManager::Instance;
    // In area 1 two hired assistants give false and three give true; other areas, or no
    // DataManager, give true.
    canDisplayAssistantUpdate = !d || d->areaNumber != 1 || d->numOfAssitantUnlocked >= 3;
    // Running the hire tab's handler again makes the upgrade button appear while that tab is
    // already selected.
    if (_selectedPanelType == SelectedPanelType::unlock && canDisplayAssistantUpdate)
        OnAssitantUnlockButtonPressed();
    if (!hireManager) return;
    TickAnimation(asstUnlockTick, hireManager->CanUnlockAssitant());
    TickAnimation(asstUndateTick, hireManager->CanUpdateAssitant() && canDisplayAssistantUpdate);
}

void StaffPanelControl::Inspect(Inspector& v) {
    v.Field("timesOpened", timesOpened);
    v.Field("open", IsOpen());
    v.Field("blackBG", blackBG);
    v.Field("_selectedPanelType", _selectedPanelType);
    v.Field("canDisplayAssistantUpdate", canDisplayAssistantUpdate);
}

}  // namespace sf
