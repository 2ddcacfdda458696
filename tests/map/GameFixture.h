// The whole game from its start-up scene, on simulated time: the loader, the shops and the
// map as the level data builds them.
#pragma once

#include <gtest/gtest.h>

#include "core/AreaLoader.h"
#include "core/Keys.h"
#include "money/CashManager.h"
#include "platform/Rigidbody.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace sf {

class GameFixture : public ::testing::Test {
protected:
    static constexpr int64_t kStep = kTicksPerSecond / 50;  // one physics step per frame

    void SetUp() override { RegisterGameScenes(world); }
    // Starts the app (the start-up scene) and runs until the first loading screen lifts.
    void Launch() {
        world.LoadSceneNow(0);
        RunUntilLoaded();
    }
    void RunUntilLoaded(double limit = 20) {
        for (int i = 0; i < static_cast<int>(limit * 50) && !Loader().loadingCompleted; ++i)
            Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5)); }
    int SceneIndex() const { return world.ActiveScene() ? world.ActiveScene()->buildIndex : -1; }
    AreaLoader& Loader() { return *AreaLoader::instance; }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }
    SaveStore& Saves() { return world.GetServices().Saves(); }
    int Money() const { return CashManager::instance ? CashManager::instance->money : -1; }
    void SetMoney(int m) {
        CashManager::instance->money = 0;
        CashManager::instance->UpdateMoney(m);
    }
    GameObject& Player() { return *world.FindWithTag("Player"); }
    void Place(const Vector3& at) {
        Player().transform.SetPosition(at);
        if (auto* body = Player().GetComponent<Rigidbody>()) body->velocity = Vector3(0.0f);
    }

    World world;
};

}  // namespace sf
