#include "core/AreaLoader.h"

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/SaveManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace sf {

namespace {
constexpr float kFirstLoadSeconds = 7.0f;  // the first loading screen also covers start-up
}

void AreaLoader::OnEnable() {
    GetWorld().sceneLoaded.Subscribe(this, [this](Scene& s) { OnSceneLoaded(s); });
    if (isInitScene) LoadScene(0);
}

void AreaLoader::OnDisable() {
    GetWorld().sceneLoaded.Unsubscribe(this);
}

void AreaLoader::LoadScene(int areaNumber) {
    loadingCompleted = false;
    appearDelay = gameStart ? kFirstLoadSeconds : GetWorld().random.Range(1.25f, 2.0f);
    // The loading screen and its wait for consent come with the scene flow; until then the
    // screen is only this delay.
    GetWorld().Tweens().DelayedCall(appearDelay, [this] { loadingCompleted = true; }).SetLink(this);
    if (gameStart) {
        gameStart = false;
        areaNumber = GetWorld().GetServices().Prefs().GetInt(Keys::CurrentArea.Name(),
                                                             Keys::CurrentArea.Int());
        currentArea = previousArea = areaNumber;
    } else {
        previousArea = currentArea;
        if (DataManager::Instance) DataManager::Instance->SaveShelfData();
        if (SaveManager::Instance) SaveManager::Instance->SaveData();
    }
    GetWorld().LoadScene(areaNumber);
}

void AreaLoader::OnSceneLoaded(Scene& scene) {
    const int index = scene.buildIndex;
    if (index < 1 || index > 3) return;
    currentArea = index;
    GetWorld().GetServices().Prefs().SetInt(Keys::CurrentArea.Name(), index);
}

void AreaLoader::OnApplicationPause(bool paused) {
    if (paused && DataManager::Instance) DataManager::Instance->SaveShelfData();
}

void AreaLoader::OnApplicationQuit() {
    if (DataManager::Instance) DataManager::Instance->SaveShelfData();
}

void AreaLoader::Inspect(Inspector& v) {
    v.Field("gameStart", gameStart);
    v.Field("currentArea", currentArea);
    v.Field("previousArea", previousArea);
    v.Field("isInitScene", isInitScene);
    v.Field("loadingCompleted", loadingCompleted);
    v.Field("appearDelay", appearDelay);
}

}  // namespace sf
