/*
 * Draws one hire row from a state and a price, and passes a press of its button on to the hire
 * manager. EnablePanel uses LogoSprite and shelfType as they stand, so both must be filled in
 * before it runs; AssistantUnlockPanelControl does that.
 */
#include "staff/AssistantPanelControl.h"

#include "core/DataManager.h"
#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/HireManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

namespace {
// Switches the component's whole game object, not just the component; a null reference is skipped,
// so a row may lack some parts.
void Show(Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void AssistantPanelControl::EnablePanel(AssitantPanelState _assitantPanelState, int price) {
    if (Logo) Logo->sprite = LogoSprite;
    assistantPanelState = _assitantPanelState;
    gameObject->name = std::string(ShelfTypeName(shelfType)) + " Unlock Panel";
    if (UnlockButton) {
        // The price goes in before UpdateButton, so the redraw works with the new one.
        UnlockButton->Price = price;
        UnlockButton->UpdateButton();
    }
    if (AssistantName)
        AssistantName->text = "Assistant " + std::to_string(static_cast<int>(shelfType) + 1);
    // The tick, the button pair and the lock each belong to a different state, so showing one
    // hides the others.
    const bool buttons = assistantPanelState == AssitantPanelState::ShelfUnlocked;
    Show(UnlockedTick, assistantPanelState == AssitantPanelState::AssitantUnlocked);
    Show(UnlockButton, buttons);
    Show(RewardButton, buttons);
    Show(LockedImage, assistantPanelState == AssitantPanelState::shelfLocked);
}

// Checks no price and changes no state in the row; the click and buzz come whether or not a hire
// follows.
void AssistantPanelControl::OnUnlockButtonpressed() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
    if (DataManager::Instance && DataManager::Instance->hireManagerArea01)
        DataManager::Instance->hireManagerArea01->UnlockAsst(shelfType);
}

void AssistantPanelControl::Inspect(Inspector& v) {
    v.Field("assistantPanelState", assistantPanelState);
    v.Field("shelfType", shelfType);
    v.Field("name", AssistantName ? AssistantName->text : std::string());
}

}  // namespace sf
