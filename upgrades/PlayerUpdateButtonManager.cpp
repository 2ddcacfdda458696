/*
 * Draws the level button from the counters that PlayerUpgradeManager holds. A counted product
 * arrives through UpdateLevel, which raises the counter, flags a waiting level-up once it is full
 * and redraws. UpdateLevelWithBonus is the other end: it expects the manager to have reset the
 * counters already. Start repeats the full-counter check for a level-up that is due from the
 * beginning, and Update polls the tutorial step until the button has been shown.
 */
#include "upgrades/PlayerUpdateButtonManager.h"

#include "core/Keys.h"

#include <string>

#include "core/Constants.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "upgrades/PlayerUpgradeManager.h"
#include "upgrades/TickWobble.h"

namespace sf {

namespace {
constexpr std::string_view kTickId = "tickAnimation";
constexpr int kButtonFromStep = 2;  // the tutorial step from which the button shows
}  // namespace

void PlayerUpdateButtonManager::Awake() {
    Instance = this;
    if (Glow) Glow->SetActive(false);
    if (AvailabilityTick) AvailabilityTick->SetActive(false);
}

void PlayerUpdateButtonManager::OnDestroy() {
    // A later instance may have taken the slot, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void PlayerUpdateButtonManager::Start() {
    RefreshDisplay();
    PlayerUpgradeManager* m = playerUpgradeManager;
    if (m && m->currentProductNumber >= m->maxProductNumber) {
        m->ShouldUpdateLevel = true;
        StartReadyLook();
    }
    ShowButton();
}

void PlayerUpdateButtonManager::Update() {
    if (!buttonDisplayed &&
        GetWorld().GetServices().Saves().GetInt(Keys::TutorialIndex.Name(), 0) >= kButtonFromStep)
        ShowButton();
}

void PlayerUpdateButtonManager::ShowButton() {
    if (!playerUpdateButton) return;
    if (GetWorld().GetServices().Saves().GetInt(Keys::TutorialIndex.Name(), 0) < kButtonFromStep) {
        // Scale 0 hides the button, and buttonDisplayed stays false so that Update can try again.
        playerUpdateButton->transform.SetLocalScale(Vector3(0.0f));
        return;
    }
    if (buttonDisplayed) return;
    buttonDisplayed = true;
    GetWorld().Tweens().Scale(playerUpdateButton, 1.0f, 0.25f).SetEase(Ease::OutBack);
}

void PlayerUpdateButtonManager::TickAnimation(bool activate) {
    if (activate)
        StartTickWobble(AvailabilityTick, kTickId);
    else
        StopTickWobble(AvailabilityTick, kTickId);
}

void PlayerUpdateButtonManager::UpdateLevel() {
    PlayerUpgradeManager* m = playerUpgradeManager;
    // A waiting level-up freezes the counter: with a maximum of 25, the 25th product sets the flag
    // and later ones are not counted until the level-up clears it.
    if (!m || m->ShouldUpdateLevel) return;
    m->currentProductNumber += 1;
    if (m->currentProductNumber >= m->maxProductNumber) {
        m->ShouldUpdateLevel = true;
        StartReadyLook();
    }
    RefreshDisplay();
}

void PlayerUpdateButtonManager::StartReadyLook() {
    // A tween already running under the button's name is left alone; UpdateLevelWithBonus kills by
    // the same name.
    if (!playerUpdateButton || GetWorld().Tweens().IsTweening(playerUpdateButton->name)) return;
    if (Glow) Glow->SetActive(true);
    Constants::EnticingAnimation(playerUpdateButton, 1, 0);
}

void PlayerUpdateButtonManager::UpdateLevelWithBonus() {
    if (playerUpdateButton) {
        GetWorld().Tweens().Kill(playerUpdateButton->name);
        // The pulse can be stopped mid-swing, so the scale is put back to 1.
        playerUpdateButton->transform.SetLocalScale(Vector3(1.0f));
    }
    if (Glow) Glow->SetActive(false);
    RefreshDisplay();
}

// 10 of 25 products fill 0.4 of the bar; a maximum of 0 skips the division and shows it full.
void PlayerUpdateButtonManager::RefreshDisplay() {
    const PlayerUpgradeManager* m = playerUpgradeManager;
    if (!m) return;
    if (ProgressFillBar)
        ProgressFillBar->fillAmount = m->maxProductNumber > 0
                                          ? static_cast<float>(m->currentProductNumber) /
                                                static_cast<float>(m->maxProductNumber)
                                          : 1.0f;
    if (levelText) {
        levelText->text = "LVL ";
        levelText->text += std::to_string(m->currentLevel);
    }
}

void PlayerUpdateButtonManager::Inspect(Inspector& v) {
    v.Field("buttonDisplayed", buttonDisplayed);
    v.Field("Glow", Glow);
    v.Field("AvailabilityTick", AvailabilityTick);
    v.Field("level", levelText ? levelText->text : std::string());
}

}  // namespace sf
