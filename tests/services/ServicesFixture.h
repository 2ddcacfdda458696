// A world with the start-up scene's service managers only (no shop behind them), driven on
// simulated time at 60 frames a second with the scripted ad service and the recording
// analytics, so a test scripts exactly when the ad service starts, loads, fails and closes.
#pragma once

#include <gtest/gtest.h>

#include "platform/Function.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/null/ScriptedAdService.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/ServicesUi.h"
#include "services/AdCanvasControl.h"
#include "services/AdsManager.h"
#include "services/GDPRControl.h"
#include "services/TimerManager.h"

namespace sf::testing {

class ServicesWorld {
public:
    static constexpr int kFps = 60;

    // `before` runs on the services before the scene loads (settings, stores, the script).
    explicit ServicesWorld(Callback<void(Services&)> before = {}, bool startTimer = true) {
        if (before) before(world.GetServices());
        world.RegisterScene(0, "Startup", [](Scene& s) { BuildServiceManagers(s); });
        world.LoadSceneNow(0);
        if (startTimer) TimerManager::instance->StartAdTimer();
    }

    ScriptedAdService& Ads() { return static_cast<ScriptedAdService&>(world.GetServices().Ads()); }
    RecordingAnalytics& Events() {
        return static_cast<RecordingAnalytics&>(world.GetServices().Analytics());
    }
    AdsManager& Wrapper() { return *AdsManager::instance; }
    double Now() const { return world.time.unscaledTime; }
    // The overlay is switched on from start-up, invisible; up means shown.
    bool CountdownUp() const {
        const AdCanvasControl* c = AdCanvasControl::Instance;
        return c && c->gameObject->ActiveSelf() && c->canvasGroup && c->canvasGroup->alpha > 0;
    }

    void Frame() { world.Tick(kTicksPerSecond / kFps); }
    void Run(double seconds) {
        for (long i = 0, n = static_cast<long>(seconds * kFps + 0.5); i < n; ++i) Frame();
    }
    // Runs until `done` holds (checked after each frame); the time then, or -1 after `limit`.
    template <typename F>
    double RunUntil(F done, double limit) {
        for (long i = 0, n = static_cast<long>(limit * kFps); i < n; ++i) {
            Frame();
            if (done()) return Now();
        }
        return -1;
    }

    World world;
};

}  // namespace sf::testing
