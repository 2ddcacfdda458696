// Starting the game at a chosen scene still goes through the start-up scene: consent, the ads
// wrapper and the timer are up before the scene opens, and the loading screen waits for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AreaLoader.h"
#include "core/Keys.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "services/AdsManager.h"
#include "services/GDPRControl.h"
#include "services/TimerManager.h"

namespace sf {
namespace {

TEST(StartGame, TheStartUpScenesServicesComeFirstThenTheSavedAreaOrTheSceneAskedFor) {
    struct Case {
        int firstScene;
        int opened;  // the active scene's build index once started
    };
    // The saved area is 1 (the default); asking for 0 goes there.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        World world;
        RegisterGameScenes(world);
        ASSERT_TRUE(StartGame(world, c.firstScene)) << c.firstScene;
        for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 60);  // past a first-run reload
        ASSERT_NE(world.ActiveScene(), nullptr);
        EXPECT_EQ(world.ActiveScene()->buildIndex, c.opened) << c.firstScene;
        EXPECT_NE(AdsManager::instance, nullptr) << c.firstScene;
        EXPECT_NE(TimerManager::instance, nullptr) << c.firstScene;
        ASSERT_NE(GDPRControl::Instance, nullptr) << c.firstScene;
        EXPECT_EQ(AreaLoader::instance->currentArea, c.opened);
        EXPECT_EQ(world.GetServices().Prefs().GetInt(Keys::CurrentArea.Name()), c.opened);
        // The loading screen lifts, and only once consent is settled.
        bool lifted = false;
        for (int i = 0; i < 60 * 10 && !lifted; ++i) {
            world.Tick(kTicksPerSecond / 60);
            lifted = AreaLoader::instance->loadingCompleted;
            if (lifted) {
                EXPECT_TRUE(GDPRControl::Instance->GDPRApplied) << c.firstScene;
            }
        }
        EXPECT_TRUE(lifted) << c.firstScene;
    }
}

TEST(StartGame, ASceneThatDoesNotExistIsRefusedWithOneLineAndNothingLoads) {
    World world;
    RegisterGameScenes(world);
    ScopedLogCapture log;
    EXPECT_FALSE(StartGame(world, 9));
    EXPECT_EQ(world.ActiveScene(), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"scene: no scene with build index 9"});
}

}  // namespace
}  // namespace sf
