#include "progression/TutorialManager.h"

#include "core/Keys.h"

#include "core/Constants.h"
#include "core/DataManager.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/PlayerController.h"

namespace sf {

namespace {
constexpr int kStaffStep = 4;  // "NOW YOU CAN HIRE CASHIER.": the desk grows in
}

void TutorialManager::Start() {
    if (GetWorld().GetServices().Saves().GetInt(Keys::TutorialIndex.Name(), 0) == 0)
        PlayTutorial(0);
}

void TutorialManager::PlayTutorial(int step) {
    const DataManager* data = DataManager::Instance;
    if (data && data->areaNumber >= 2) return;
    // Only the current step is played, and recorded: the hooks keep calling all game long.
    if (GetWorld().GetServices().Saves().GetInt(Keys::TutorialIndex.Name(), 0) != step) return;
    played.push_back(step);
    // The caller stops the player after this call; the step ends at the next tween update.
    GetWorld().Tweens().DelayedCall(0, [this, step] { CompleteStep(step); }).SetLink(this);
}

void TutorialManager::CompleteStep(int step) {
    SaveStore& saves = GetWorld().GetServices().Saves();
    if (saves.GetInt(Keys::TutorialIndex.Name(), 0) != step) return;
    saves.SetInt(Keys::TutorialIndex.Name(), step + 1);
    if (step == kStaffStep && staff) {
        GetWorld().Tweens().Scale(staff, 1.0f, 0.15f).SetEase(Ease::Linear).OnComplete([] {
            if (CashManager::instance) CashManager::instance->UpdateMoney(0);
        });
    }
    if (playerController) playerController->canMove = true;
}

void TutorialManager::Inspect(Inspector& v) {
    v.Field("MapNavigator", MapNavigator);
    v.Field("played", played);
}

}  // namespace sf
