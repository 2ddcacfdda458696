// AreaLoader: the long-lived scene loader. At app start it loads the shop area played last;
// later the map and the shops ask it to load another scene. Every load is covered by the
// loading screen (on the loader's own object, so it outlives the scene it covers), whose bar
// fills over the load's delay; the screen stays until consent is settled, then the banner is
// shown. It saves a shop area before leaving it and when the app is paused or quits. One of
// the managers at the top of the game (see DataManager.h).
#pragma once

#include "core/Singleton.h"
#include "platform/Function.h"
#include "platform/Routine.h"

namespace sf {

class Image;
class Scene;

// What the loader asks of the consent control and the ads wrapper. Unset, it asks
// GDPRControl and AdsManager themselves (and, without them, reads "settled" / "no banner");
// a test sets these to drive the loader without the services.
struct LoaderHooks {
    Callback<bool()> GDPRApplied;     // consent is settled
    Callback<bool()> bannerAdShown;   // the banner is on screen
    Callback<bool()> bannerAdLoaded;  // a banner is ready to show
    Action ShowBanner;
};

class AreaLoader : public Singleton<AreaLoader> {
public:
    bool gameStart = true;     // cleared by the first load
    int currentArea = 1;       // the shop area loaded last, 1 … 3
    int previousArea = 1;      // the shop area the player came from
    bool isInitScene = false;  // set on the loader of the start-up scene
    bool loadingCompleted = false;
    GameObject* LoadingPanel = nullptr;   // the loading screen
    GameObject* LoadingText = nullptr;    // its caption
    Image* LoadingFillBG = nullptr;       // the bar's background
    Image* LoadingFillBar = nullptr;      // the bar's fill, 0 … 1
    float appearDelay = 0;                // seconds the current loading screen stays
    GameObject* loadingScreen = nullptr;  // the screen's own root, kept with the loader
    LoaderHooks hooks;

    void Awake() override;  // keeps the loading screen for the whole run, too
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Loads the scene with that build index (at app start: the area saved as CurrentArea).
    // An index with no scene is refused with a line on stderr.
    void LoadScene(int areaNumber);

    void Inspect(Inspector& v) override;

private:
    void OnSceneLoaded(Scene& scene);
    void ShowLoadingScreen(bool shown);
    Routine WaitForConsent();
    Routine ShowBannerWhenLoaded();
    int SavedArea();
    bool ConsentSettled() const;
    bool BannerShown() const;
    bool BannerLoaded() const;
    void ShowBanner();
    RoutineHandle consentWait_;
};

}  // namespace sf
