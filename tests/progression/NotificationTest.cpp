/*
 * Checks the life of a floating message: it is shown, rises, fades and is then either freed or
 * held for its caller. The fixture builds a small scene with two hidden notifications and moves
 * time on by ticking the world. The last argument of EnableNotification picks the ending: true
 * frees the object when the fade completes, false keeps it in use until DisableNotification is
 * called. Two notifications are needed to show that ending one leaves the tweens of the other
 * running.
 */
#include <gtest/gtest.h>

#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "progression/GeneralNotificationControl.h"
#include "scenes/SceneKit.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 50;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene(1, "Area", [this](Scene& s) {
            // The loop variable is a reference to the array element, so the assignment below fills
            // the fixture's own pointers while the scene loads.
            for (GeneralNotificationControl*& n : notes) {
                GameObject* go = s.CreateObject("Notification");
                n = go->AddComponent<GeneralNotificationControl>();
                n->notificationText =
                    WorldText(s, go, "Text", Vector3(0.0f), "", 0.6f, {1, 1, 1, 1});
                go->SetActive(false);
            }
        });
        world.LoadSceneNow(1);
    }
    void Run(double seconds) {
        // Adding a half before the cast rounds to the nearest frame, so a product just under a
        // whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) world.Tick(kFrame);
    }
    Text& TextOf(int i) { return *notes[i]->notificationText; }

    World world;
    // Null until SetUp has loaded the scene.
    GeneralNotificationControl* notes[2] = {};
};

TEST_F(NotificationTest, AMessageRisesFadesAndFreesItselfWhenAskedTo) {
    notes[0]->EnableNotification({1, 3.5f, 2}, "NEW SHELF UNLOCKED!", true);
    EXPECT_TRUE(notes[0]->gameObject->ActiveSelf());
    EXPECT_EQ(TextOf(0).text, "NEW SHELF UNLOCKED!");
    Run(0.5);
    // The message started at 3.5 and has risen 2.75 by now.
    EXPECT_NEAR(notes[0]->transform().Position().y, 6.25f, 1e-4f);
    EXPECT_FLOAT_EQ(TextOf(0).color.a, 1.0f);
    Run(0.5);  // fading from 0.75 s to 0.95 s
    EXPECT_FALSE(notes[0]->InUse());
    EXPECT_FALSE(notes[0]->gameObject->ActiveSelf());
    // The fade took the alpha down, so it has to be restored on release or the next message would
    // start out invisible.
    EXPECT_FLOAT_EQ(TextOf(0).color.a, 1.0f);
}

TEST_F(NotificationTest, RequestsWhileBusyOrHeldAreDroppedUntilTheCallerReleasesIt) {
    notes[0]->EnableNotification({0, 3.5f, 0}, "SHELF FULL!", false);
    notes[0]->EnableNotification({0, 3.5f, 0}, "NOT ENOUGH MONEY", false);
    EXPECT_EQ(TextOf(0).text, "SHELF FULL!");
    Run(2);
    EXPECT_TRUE(notes[0]->InUse());  // held, invisible
    EXPECT_FLOAT_EQ(TextOf(0).color.a, 0.0f);
    // Asking for a self-freeing message does not override the hold: the request is dropped and the
    // old text stays.
    notes[0]->EnableNotification({0, 3.5f, 0}, "NOT ENOUGH MONEY", true);
    EXPECT_EQ(TextOf(0).text, "SHELF FULL!");
    notes[0]->DisableNotification();
    EXPECT_FLOAT_EQ(TextOf(0).color.a, 1.0f);
    notes[0]->EnableNotification({0, 3.5f, 0}, "NOT ENOUGH MONEY", true);
    EXPECT_EQ(TextOf(0).text, "NOT ENOUGH MONEY");
    EXPECT_FLOAT_EQ(TextOf(0).color.a, 1.0f);
}

TEST_F(NotificationTest, ReleasingOneLeavesAnotherToRiseFadeAndFreeItself) {
    notes[0]->EnableNotification({0, 0, 0}, "A", false);
    notes[1]->EnableNotification({5, 0, 0}, "B", true);
    Run(0.2);
    // Released in the middle of the rise, while the tweens of both notifications are still
    // running.
    notes[0]->DisableNotification();
    EXPECT_FALSE(world.Tweens().IsTweening(notes[0]->MovementId()));
    EXPECT_TRUE(world.Tweens().IsTweening(notes[1]->MovementId()));
    EXPECT_TRUE(world.Tweens().IsTweening(notes[1]->FadeId()));
    Run(2);
    EXPECT_NEAR(notes[1]->transform().Position().y, 2.75f, 1e-3f);  // it rose the whole way
    EXPECT_FALSE(notes[1]->InUse());  // and its fade completed, so it freed itself
}

TEST_F(NotificationTest, TweenIdsKeepTheirStemsAndDifferPerObject) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(notes[0]->MovementId().rfind("notificationMovement", 0), 0u);
    EXPECT_EQ(notes[0]->FadeId().rfind("notificationfade", 0), 0u);
    // Tweens are looked up by id, so a shared id would make the two objects' movements impossible
    // to tell apart.
    EXPECT_NE(notes[0]->MovementId(), notes[1]->MovementId());
    EXPECT_NE(notes[0]->FadeId(), notes[1]->FadeId());
}

}  // namespace
}  // namespace sf
