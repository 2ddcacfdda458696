/*
 * Opens and closes the settings panel and flips the sound and vibration preferences. The stored
 * preferences are the single state of the toggles: a press writes one, then ButtonState redraws
 * both images from what is stored. Opening animates the panel up from the zero scale that OnEnable
 * or the last close left behind. UIOpened in DataManager is raised on opening and lowered on
 * closing.
 */
#include "services/SettingsPanelManager.h"

#include "core/DataManager.h"
#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"
#include "services/GDPRControl.h"
#include "services/HapticManager.h"

namespace sf {

namespace {
constexpr float kOpenSeconds = 0.25f;
}

// Hides the panel and gives it the zero scale the first opening grows from.
void SettingsPanelManager::OnEnable() {
    if (BGBlackImage) BGBlackImage->SetActive(false);
    if (SettingsPanelBG) {
        SettingsPanelBG->transform.SetLocalScale(Vector3(0.0f));
        SettingsPanelBG->SetActive(false);
    }
}

void SettingsPanelManager::OpenSettingsPanel() {
    if (DataManager::Instance) DataManager::Instance->UIOpened = true;
    if (BGBlackImage) BGBlackImage->SetActive(true);
    if (SettingsPanelBG) {
        // Grows from the current scale to 1; OutBack overshoots slightly before it settles.
        // Without the zero scale left earlier there would be no visible growth.
        GetWorld().Tweens().Scale(SettingsPanelBG, 1.0f, kOpenSeconds).SetEase(Ease::OutBack);
        SettingsPanelBG->SetActive(true);
    }
    ButtonState();
}

// Any nonzero value counts as off for the pictures. OpenSettingsPanel calls this too, so changes
// made while the panel was closed show up.
void SettingsPanelManager::ButtonState() {
    const PrefStore& prefs = GetWorld().GetServices().Prefs();
    if (SoundButtonToggleImage)
        SoundButtonToggleImage->sprite =
            prefs.GetInt(Keys::Sound.Name()) != 0 ? OffSprite : OnSprite;
    if (HapticButtonToggleImage)
        HapticButtonToggleImage->sprite =
            prefs.GetInt(Keys::Haptic.Name()) != 0 ? OffSprite : OnSprite;
    if (GDPRControl::Instance && !GDPRControl::Instance->IsGDPRApplies && PrivacyButton)
        PrivacyButton->SetActive(false);
}

void SettingsPanelManager::OnSettingsButtonPressed() {
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::MediumImpact);
    // Movement stays blocked after the press until CloseSettingPanel gives it back.
    if (player) player->canMove = false;
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    if (prefs.GetInt(Keys::Sound.Name()) != 0) {
        // The preference goes to 0 before the click is played, so the click already falls under
        // the new setting and confirms that sound is back. Switching off plays no click.
        prefs.SetInt(Keys::Sound.Name(), 0);
        if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    } else {
        prefs.SetInt(Keys::Sound.Name(), 1);
    }
    ButtonState();
}

void SettingsPanelManager::OnHapticButtonPressed() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    if (prefs.GetInt(Keys::Haptic.Name()) != 0) {
        // Must precede PlayHaptic, which returns while the preference is 1; in the other order the
        // confirming buzz would be lost.
        prefs.SetInt(Keys::Haptic.Name(), 0);
        if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::MediumImpact);
    } else {
        prefs.SetInt(Keys::Haptic.Name(), 1);
    }
    ButtonState();
}

void SettingsPanelManager::OnPrivacyButtonPressed() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    if (GDPRControl::Instance) GDPRControl::Instance->EnablePanel();
}

void SettingsPanelManager::CloseSettingPanel() {
    if (DataManager::Instance) DataManager::Instance->UIOpened = false;
    if (BGBlackImage) BGBlackImage->SetActive(false);
    if (SettingsPanelBG) {
        SettingsPanelBG->SetActive(false);
        // Prepares the next opening, which animates from whatever scale it finds.
        SettingsPanelBG->transform.SetLocalScale(Vector3(0.0f));
    }
    if (player) player->canMove = true;
}

void SettingsPanelManager::Inspect(Inspector& v) {
    v.Field("OnSprite", OnSprite);
    v.Field("OffSprite", OffSprite);
}

}  // namespace sf
