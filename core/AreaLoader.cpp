/*
 * Drives scene changes behind a loading screen. LoadScene shows the screen, starts the bar and a
 * delayed call of the same length, saves the shop being left and asks the world for the new scene.
 * When the delay ends, WaitForConsent polls once a frame, hides the screen and hands the banner to
 * a routine of its own. The world's sceneLoaded event comes back through OnSceneLoaded, which
 * records the shop area in memory and in the preferences, where the next app start reads it.
 */
#include "core/AreaLoader.h"

#include <string>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/SaveManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/GDPRControl.h"
#include "services/TimerManager.h"

namespace sf {

namespace {
constexpr float kFirstLoadSeconds = 7.0f;  // the first loading screen also covers start-up
constexpr float kShortLoadMin = 1.25f;     // later loads: long enough to read as a transition
constexpr float kShortLoadMax = 2.0f;
constexpr int kMapIndex = 4;
}  // namespace

void AreaLoader::Awake() {
    // The base runs first because the test below reads instance; a loader that is not the instance
    // leaves its screen to go with its scene.
    Singleton<AreaLoader>::Awake();
    if (instance == this && loadingScreen) GetWorld().DontDestroyOnLoad(loadingScreen);
}

void AreaLoader::OnEnable() {
    GetWorld().sceneLoaded.Subscribe(this, [this](Scene& s) { OnSceneLoaded(s); });
    if (isInitScene) {
        // The 0 is not used as an index: while gameStart is set, LoadScene swaps it for the saved
        // area.
        LoadScene(0);
        TimerManager::Instance(GetWorld())->StartAdTimer();
    }
}

void AreaLoader::OnDisable() {
    GetWorld().sceneLoaded.Unsubscribe(this);
}

// A saved area outside 1 … 3 (a damaged or hand-edited preference) starts the first shop.
int AreaLoader::SavedArea() {
    const int saved =
        GetWorld().GetServices().Prefs().GetInt(Keys::CurrentArea.Name(), Keys::CurrentArea.Int());
    if (saved >= 1 && saved <= 3) return saved;
    LogLine("loader", "the saved CurrentArea " + std::to_string(saved) +
                          " is not a shop area (1 to 3); loading area 1");
    return 1;
}

void AreaLoader::LoadScene(int areaNumber) {
    World& world = GetWorld();
    // At app start the index asked for is replaced by the saved area, so only later loads
    // can name a scene the game does not have; refuse those before anything is saved or shown.
    if (!gameStart && !world.HasScene(areaNumber)) {
        LogLine("loader", "no scene with build index " + std::to_string(areaNumber) +
                              "; staying in this one");
        return;
    }
    loadingCompleted = false;
    ShowLoadingScreen(true);
    appearDelay = gameStart ? kFirstLoadSeconds : world.random.Range(kShortLoadMin, kShortLoadMax);
    TweenManager& tweens = world.Tweens();
    // A load asked for while another is showing starts the bar and the wait again.
    tweens.Kill(this);
    // An earlier load may be past its delay and polling for consent; left running, it could hide
    // this load's screen too early.
    StopRoutine(consentWait_);
    if (LoadingFillBar) {
        LoadingFillBar->fillAmount = 0;
        tweens.Fill(this, &LoadingFillBar->fillAmount, 1.0f, appearDelay).SetEase(Ease::Linear);
    }
    // The delay is a minimum. On a first load, consent settled at 3 s still closes the screen at
    // about 7 s; settled at 10 s, it closes at about 10 s.
    tweens.DelayedCall(appearDelay, [this] { consentWait_ = StartRoutine(WaitForConsent()); })
        .SetLink(this);
    // Cleared only here, since the index check and the choice of delay above both depend on it.
    if (gameStart) {
        gameStart = false;
        areaNumber = SavedArea();
        currentArea = previousArea = areaNumber;
    } else {
        // The map never becomes currentArea, so going from shop 2 to the map and on to shop 3
        // leaves previousArea at 2.
        previousArea = currentArea;
        if (DataManager::Instance) DataManager::Instance->SaveShelfData();
        if (SaveManager::Instance) SaveManager::Instance->SaveData();
    }
    world.LoadScene(areaNumber);
}

void AreaLoader::ShowLoadingScreen(bool shown) {
    if (LoadingPanel) LoadingPanel->SetActive(shown);
    if (LoadingText) LoadingText->SetActive(shown);
    if (LoadingFillBG) LoadingFillBG->gameObject->SetActive(shown);
}

bool AreaLoader::ConsentSettled() const {
    if (hooks.GDPRApplied) return hooks.GDPRApplied();
    return !GDPRControl::Instance || GDPRControl::Instance->GDPRApplied;
}

bool AreaLoader::BannerShown() const {
    if (hooks.bannerAdShown) return hooks.bannerAdShown();
    return AdsManager::instance && AdsManager::instance->bannerAdShown;
}

bool AreaLoader::BannerLoaded() const {
    if (hooks.bannerAdLoaded) return hooks.bannerAdLoaded();
    return AdsManager::instance && AdsManager::instance->bannerAdLoaded;
}

void AreaLoader::ShowBanner() {
    if (hooks.ShowBanner)
        hooks.ShowBanner();
    else if (AdsManager::instance)
        AdsManager::instance->ShowBanner();
}

Routine AreaLoader::WaitForConsent() {
    while (!ConsentSettled()) co_await NextFrame{};
    loadingCompleted = true;
    ShowLoadingScreen(false);
    // Runs separately so the screen does not wait for an ad; a later load does not stop it.
    if (!BannerShown()) StartRoutine(ShowBannerWhenLoaded());
}

Routine AreaLoader::ShowBannerWhenLoaded() {
    if (!hooks.ShowBanner && !AdsManager::instance) co_return;  // no ads wrapper
    while (!BannerLoaded()) co_await NextFrame{};
    // Checked again because the banner may have appeared during the wait.
    if (!BannerShown()) ShowBanner();
}

void AreaLoader::OnSceneLoaded(Scene& scene) {
    const int index = scene.buildIndex;
    if (index < 1 || index >= kMapIndex) return;  // the start-up scene and the map
    currentArea = index;
    GetWorld().GetServices().Prefs().SetInt(Keys::CurrentArea.Name(), index);
}

void AreaLoader::OnApplicationPause(bool paused) {
    // Acts on pausing only; resuming saves nothing.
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
    v.Field("LoadingPanel", LoadingPanel);
    v.Field("fill", LoadingFillBar ? LoadingFillBar->fillAmount : 0.0f);
}

}  // namespace sf
