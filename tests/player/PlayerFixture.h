// Area 1 on the real level data, past its first-run reload, with helpers to drive the
// finger and to place the player.
#pragma once

#include <gtest/gtest.h>

#include "core/AreaLoader.h"
#include "core/DataManager.h"
#include "core/Keys.h"
#include "platform/Rigidbody.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/NullAudio.h"
#include "player/JoyStickController.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "scenes/Scenes.h"
#include "store/ShelfManager.h"

namespace sf {

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr int64_t kStep = kTicksPerSecond / 50;  // one physics step per frame

    void SetUp() override {
        RegisterGameScenes(world);
        world.LoadSceneNow(0);  // the start-up scene's managers (sound), which go on to area 1
        Frames(4);              // the load, the first-run reload, the first frame of the real pass
        // The tutorial has tests of its own; here its steps would stop the player.
        world.GetServices().Saves().SetInt(Keys::TutorialIndex.Name(), 8);
        // The first loading screen covers the shop (and takes the finger) for its 7 s.
        for (int i = 0; i < 500 && AreaLoader::instance && !AreaLoader::instance->loadingCompleted;
             ++i)
            Frames(1);
        player = world.FindObjectOfType<PlayerManager>();
        controller = PlayerController::Instance;
        body = player->GetComponent<Rigidbody>();
        ASSERT_NE(player, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5)); }
    void Pointer(PointerPhase phase, Vector2 at, int id = 0) {
        world.input.QueuePointer({phase, at, id});
        Frames(1);
    }
    // Puts the player at a point, standing still.
    void Place(const Vector3& at) {
        player->transform().SetPosition(at);
        body->velocity = Vector3(0.0f);
        Frames(1);
    }
    DataManager& Data() { return *DataManager::Instance; }
    NullAudio& Audio() { return static_cast<NullAudio&>(world.GetServices().Audio()); }

    World world;
    PlayerManager* player = nullptr;
    PlayerController* controller = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace sf
