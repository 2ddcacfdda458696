// The tutorial on the real first shop, behind the start-up scene's loading screen.
#include <gtest/gtest.h>

#include <string>

#include "core/AreaLoader.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Log.h"
#include "platform/ParticleBurst.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullHaptics.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/ui/Text.h"
#include "player/CameraFollower.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

// Drives a whole game world frame by frame and checks when tutorial steps are shown, held back and
// closed. SetUp enters through scene 0; a test then usually calls Restart to get past the loading
// screen with a chosen saved step, triggers it with PlayTutorial, runs frames until StepOnScreen
// reports it, and closes it with CompleteTutorial. The saved counter under
// Constants::TutorialIndex ties these calls together: it names the step that may show next, and
// closing a step raises it by one. Simulated time moves through Frames and Seconds, so delays are
// counted in frames, not read from a clock.
constexpr int kFps = 50;
// Tests stop 0.1 s, which is five frames, on either side of this boundary, so a loading screen of
// another length breaks their timing.
constexpr double kLoadingScreen = 7.0;  // the first loading screen of a run

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameScenes(world);
        world.LoadSceneNow(0);  // the loader goes on to area 1: a fresh game
        // The accessors below dereference their instances without a check, so the loader must have
        // opened area 1 before a test body uses them.
        Frames(4);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kTicksPerSecond / kFps);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 7.1 s gives 355.5 and is cut to 355.
    // A bare cast could lose a frame whenever the product lands just below a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s * kFps + 0.5)); }
    // Past the loading screen, the area entered again with this saved step: Start has run.
    void Restart(int index, int area = 1) {
        Seconds(kLoadingScreen + 0.1);
        // Written before the load so that code run on entering the area already reads this step.
        Saves().SetInt(Constants::TutorialIndex, index);
        world.LoadSceneNow(area);
        Frames(3);  // a first entry into areas 2 and 3 resets and reloads
        Saves().SetInt(Constants::TutorialIndex, index);  // whatever the reset wrote
    }
    // Frames until the step is on screen, or -1 within the limit.
    int FramesUntilShown(int step, double limit = 5) {
        // The step is looked for before each frame, so one already on screen gives 0 and the world
        // stays on the frame where it appeared. The default limit allows 250 looks; a step that
        // appears in the last frame run is not looked for again.
        for (int i = 0; i < limit * kFps; ++i) {
            if (T().StepOnScreen() == step) return i;
            Frames(1);
        }
        return -1;
    }
    // Looked up on each call, because a scene load brings a new tutorial object; a reference taken
    // before Restart should not be used after it.
    TutorialManager& T() { return *DataManager::Instance->player->tutorial; }
    PlayerController& Controller() { return *PlayerController::Instance; }
    SaveStore& Saves() { return world.GetServices().Saves(); }
    // The default of -100 is no step number, so a missing counter cannot pass for a real one.
    int Index() { return Saves().GetInt(Constants::TutorialIndex, -100); }
    const RecordingAnalytics& Events() {
        // The cast is unchecked and holds as long as the world's analytics service is the
        // recording one.
        return static_cast<const RecordingAnalytics&>(world.GetServices().Analytics());
    }

    World world;
};

TEST_F(Tutorial, AFreshGameShowsTheFirstStepOneAndAQuarterSecondsAfterTheLoadingScreen) {
    Seconds(kLoadingScreen - 0.1);
    ASSERT_FALSE(AreaLoader::instance->loadingCompleted);
    EXPECT_EQ(T().StepOnScreen(), -1);
    // 65 frames. Counted from the end of SetUp the test is now at 8.2 s, just short of 7 + 1.25 =
    // 8.25; the next 0.1 s crosses it.
    Seconds(0.1 + 1.2);
    EXPECT_EQ(T().StepOnScreen(), -1) << "the pre-delay is not over";
    Seconds(0.1);
    ASSERT_EQ(T().StepOnScreen(), 0);
    EXPECT_TRUE(T().TutorialPanel->ActiveSelf());
    EXPECT_TRUE(T().vignette->ActiveSelf());
    EXPECT_TRUE(T().textPanel->ActiveSelf());
    EXPECT_FALSE(T().OkShown());
    EXPECT_FALSE(Controller().canMove);
    EXPECT_EQ(T().cam->target, &T().appleStorage->transform);
    EXPECT_FLOAT_EQ(T().cam->smoothSpeed, 0.75f);
}

TEST_F(Tutorial, EachStepWaitsItsPreDelayTurnsTheCameraToItsObjectAndTypesItsText) {
    struct Case {
        int step;
        double preDelay;
        std::string_view text;
    };
    const Case cases[] = {
        {0, 1.25, Constants::FirstTutorialText},  {1, 0.5, Constants::SecondTutorialText},
        {2, 1.5, Constants::ThirdTutorialText},   {3, 0.5, Constants::FourthTutorialText},
        {4, 1.0, Constants::FifthTutorialText},   {5, 1.0, Constants::SixthTutorialText},
        {6, 1.0, Constants::SeventhTutorialText}, {7, 0.75, Constants::EighthTutorialText}};
    for (const Case& c : cases) {
        // Each row enters the area anew with its own step as the current one, so the panel left
        // open by the row before does not carry over.
        Restart(c.step);
        T().PlayTutorial(c.step);
        // For step 1 the delay of 0.5 s is 25 frames, and the tolerance below accepts 25 to 28.
        const int frames = FramesUntilShown(c.step);
        ASSERT_GE(frames, 0) << c.step;
        // The waits are checked once a frame: up to three frames late.
        EXPECT_NEAR(frames / double(kFps), c.preDelay + 1.5 / kFps, 1.6 / kFps) << c.step;
        const TutorialManager& t = T();
        GameObject* const targets[] = {t.appleStorage, t.shelf, t.cashCounter, t.unlock,
                                       t.staff,        t.staff, nullptr,       nullptr};
        // The truck and the map pointer are not reached through a plain field, so steps 6 and 7
        // are picked out first and their null slots in the table are never dereferenced.
        const Transform* expected = c.step == 6   ? &TruckManager::instance->transform()
                                    : c.step == 7 ? t.MapNavigator->transform.GetChild(1)
                                                  : &targets[c.step]->transform;
        EXPECT_EQ(t.cam->target, expected) << c.step;
        // One second has to be enough to reveal the whole text. The transparent tag pair then
        // remains at the end with nothing between its halves, which is what the raw text is
        // compared with.
        Seconds(1);
        EXPECT_EQ(t.InstructionText->PlainText(), c.text) << c.step;
        EXPECT_EQ(t.InstructionText->text, std::string(c.text) + "<#00000000></color>") << c.step;
    }
}

TEST_F(Tutorial, TheTextIsLaidOutWholeFromTheFirstLetterAndOkPopsUpOneSecondAfterTheLast) {
    Restart(1);
    T().PlayTutorial(1);
    ASSERT_GE(FramesUntilShown(1), 0);
    const std::string full(Constants::SecondTutorialText);
    const Text& text = *T().InstructionText;
    // -1 means not seen yet; both are checked before they are subtracted, so a missed event cannot
    // pass as a time difference.
    int lastLetterFrame = -1, okFrame = -1;
    for (int frame = 0; frame < 5 * kFps && okFrame < 0; ++frame) {
        if (T().OkShown()) {
            okFrame = frame;
            break;
        }
        // Every frame the whole text is there; only the unrevealed rest is transparent.
        ASSERT_EQ(text.PlainText(), full);
        // The transparent tag sits right after the last revealed letter, so its position in the
        // raw text is the number of letters shown: with two letters of ABCD revealed it is found
        // at 2.
        const size_t hidden = text.text.find("<#00000000>");
        ASSERT_NE(hidden, std::string::npos);
        ASSERT_EQ(text.text.substr(0, hidden), full.substr(0, hidden));
        // The tag stays at the end once all letters are out, so the second condition keeps the
        // first such frame instead of the latest.
        if (hidden == full.size() && lastLetterFrame < 0) lastLetterFrame = frame;
        EXPECT_FALSE(Controller().canMove);
        Frames(1);
    }
    ASSERT_GE(lastLetterFrame, 0);
    ASSERT_GE(okFrame, 0);
    // The last letter's own 0.015 s wait, then the 1 s delayed call.
    EXPECT_NEAR((okFrame - lastLetterFrame) / double(kFps), 1.0, 2.0 / kFps);
}

TEST_F(Tutorial, TheSpriteTagIsRevealedWholeAndItsPictureOnlyThen) {
    // A counter of 8 lies past the last step, so no tutorial step writes to the field while this
    // test types its own line.
    Restart(8);
    Text& field = *T().InstructionText;
    // Four characters come before the tag and the tag has ten, so the revealed length may be 0 to
    // 4 or 14 to 18, never 5 to 13.
    const std::string line = "PAY <sprite=0> NOW";
    T().StartRoutine(T().Textanimation(&field, line, 0.015f, false, false));
    EXPECT_FLOAT_EQ(field.spriteColor.a, 0.0f);
    bool pictureSeen = false;
    for (int frame = 0; frame < kFps; ++frame) {
        const size_t hidden = field.text.find("<#00000000>");
        const std::string shown = field.text.substr(0, hidden);
        // Never half a tag: the reveal jumps past all ten characters at once.
        EXPECT_TRUE(shown.size() <= 4 || shown.size() >= 14) << shown;
        if (shown.size() >= 14) {
            EXPECT_FLOAT_EQ(field.spriteColor.a, 1.0f) << shown;
            pictureSeen = true;
        } else {
            EXPECT_FLOAT_EQ(field.spriteColor.a, 0.0f) << shown;
        }
        Frames(1);
    }
    // Without this, a reveal that stuck before the tag would satisfy the loop through its else
    // branch alone.
    EXPECT_TRUE(pictureSeen);
}

TEST_F(Tutorial, OkClosesTheStepCountsItAndReportsIt) {
    Restart(2);
    T().PlayTutorial(2);
    ASSERT_GE(FramesUntilShown(2), 0);
    // Long enough for the typing and for the one-second delay before OK pops up.
    Seconds(2);
    ASSERT_TRUE(T().OkShown());
    // Sound and haptic counts are compared as differences, because entering the shop may already
    // have added to them.
    const int sounds =
        static_cast<NullAudio&>(world.GetServices().Audio()).PlayCount("ButtonSound");
    auto& haptics = static_cast<NullHaptics&>(world.GetServices().Haptics());
    const int light = haptics.Count(HapticPattern::Light);
    T().CompleteTutorial();
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(T().StepOnScreen(), -1);
    for (GameObject* go : {T().vignette, T().ok, T().textPanel, T().TutorialPanel})
        EXPECT_FALSE(go->ActiveSelf()) << go->name;
    EXPECT_TRUE(Controller().canMove);
    EXPECT_EQ(T().cam->target, &T().player->transform);
    EXPECT_FLOAT_EQ(T().cam->smoothSpeed, 0.2f);
    // Asserted before the next line dereferences the last event.
    ASSERT_EQ(Events().Count("tutorial"), 1);
    // The reported name counts from one: closing step 2 reports step 3, the same number the
    // counter now holds.
    EXPECT_EQ(Events().Last("tutorial")->Find("step_name")->text, "tutorial_step_3");
    EXPECT_EQ(static_cast<NullAudio&>(world.GetServices().Audio()).PlayCount("ButtonSound"),
              sounds + 1);
    EXPECT_EQ(haptics.Count(HapticPattern::Light), light + 1);
    T().CompleteTutorial();  // a second press with nothing on screen
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(Events().Count("tutorial"), 1);
}

TEST_F(Tutorial, AStepShowsOnlyWhenItIsTheCurrentOne) {
    Restart(3);
    for (int other : {0, 1, 2, 4, 5, 6, 7}) T().PlayTutorial(other);
    // Four seconds outlast the longest pre-delay in the table above, 1.5 s, so a wrongly accepted
    // step would be visible by now.
    Seconds(4);
    EXPECT_EQ(T().StepOnScreen(), -1);
    EXPECT_FALSE(T().TutorialPanel->ActiveSelf());
    // Shows that the silence so far came from the mismatched numbers and not from a tutorial that
    // had stopped working.
    T().PlayTutorial(3);
    EXPECT_GE(FramesUntilShown(3), 0);
}

TEST_F(Tutorial, NothingShowsInTheOtherShopsWhateverTheCounterHolds) {
    for (int area : {2, 3})
        for (int index : {0, 1, 3, 7}) {
            Restart(index, area);
            // The loop includes the step the counter names, so the area alone has to hold it back.
            for (int step = 0; step < TutorialManager::kStepCount; ++step) T().PlayTutorial(step);
            Seconds(4);
            EXPECT_EQ(T().StepOnScreen(), -1) << area << " " << index;
            EXPECT_FALSE(T().TutorialPanel->ActiveSelf()) << area << " " << index;
            EXPECT_TRUE(Controller().canMove) << area << " " << index;
        }
}

TEST_F(Tutorial, AStepWaitsWhileAPanelIsOpenAndShowsAsSoonAsItCloses) {
    Restart(1);
    DataManager::Instance->UIOpened = true;
    T().PlayTutorial(1);
    // Step 1 has a pre-delay of 0.5 s, so after three seconds the open panel is what still holds
    // it back.
    Seconds(3);
    EXPECT_EQ(T().StepOnScreen(), -1);
    DataManager::Instance->UIOpened = false;
    EXPECT_LE(FramesUntilShown(1), 1);
}

TEST_F(Tutorial, AStepTriggeredDuringTheLoadingScreenWaitsForIt) {
    Seconds(1);
    Saves().SetInt(Constants::TutorialIndex, 1);
    T().PlayTutorial(1);
    Seconds(kLoadingScreen - 1 - 0.1);
    EXPECT_FALSE(AreaLoader::instance->loadingCompleted);
    EXPECT_EQ(T().StepOnScreen(), -1);
    // The clock goes from 6.9 s to 7.6 s: the loading screen ends at 7, the pre-delay at about
    // 7.5, and five frames remain as slack.
    Seconds(0.2 + 0.5);
    EXPECT_EQ(T().StepOnScreen(), 1);
}

TEST_F(Tutorial, ThePlayerStandsStillFromTheFirstLetterUntilOk) {
    Restart(3);
    T().PlayTutorial(3);
    ASSERT_GE(FramesUntilShown(3), 0);
    Controller().canMove = true;  // another part lets go when its own wait ends
    // A single frame must be enough to stop the player again, so the tutorial has to keep
    // enforcing the stop while a step is open, not set it once.
    Frames(1);
    EXPECT_FALSE(Controller().canMove);
    Seconds(2);
    EXPECT_FALSE(Controller().canMove);
    T().CompleteTutorial();
    Frames(1);
    EXPECT_TRUE(Controller().canMove);
}

TEST_F(Tutorial, AStepLeftUnclosedComesAgainAtItsNextTrigger) {
    Restart(1);
    T().PlayTutorial(1);
    ASSERT_GE(FramesUntilShown(1), 0);
    // CompleteTutorial has not run, so the counter must still name step 1; showing a step does not
    // count it.
    world.LoadSceneNow(1);  // the player leaves before pressing OK
    Frames(2);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(T().StepOnScreen(), -1);
    T().PlayTutorial(1);
    EXPECT_GE(FramesUntilShown(1), 0);
}

TEST_F(Tutorial, AfterTheEighthOkNoStepShowsAgain) {
    Restart(7);
    T().PlayTutorial(7);
    ASSERT_GE(FramesUntilShown(7), 0);
    Seconds(2);
    T().CompleteTutorial();
    EXPECT_EQ(Index(), 8);
    EXPECT_EQ(Events().Last("tutorial")->Find("step_name")->text, "tutorial_step_8");
    for (int step = 0; step < TutorialManager::kStepCount; ++step) T().PlayTutorial(step);
    Seconds(4);
    EXPECT_EQ(T().StepOnScreen(), -1);
    // The triggers above ran in the scene where the last step was closed. Entering the area again
    // also covers what the tutorial does by itself at its start.
    Restart(8);
    Seconds(4);
    EXPECT_EQ(T().StepOnScreen(), -1);
}

TEST_F(Tutorial, TheCashStepBobsTheArrowAndLightsTheAura) {
    Restart(2);
    T().PlayTutorial(2);
    ASSERT_GE(FramesUntilShown(2), 0);
    EXPECT_TRUE(T().arrow->ActiveSelf());
    EXPECT_TRUE(T().aura->ActiveSelf());
    // The limits start reversed, so the first sample replaces both of them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < kFps; ++i) {
        Frames(1);
        const float y = T().arrow->transform.LocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_GT(high - low, 0.9f) << "it bobs a metre, back and forth";
}

TEST_F(Tutorial, TheCashierStepGrowsTheStaffDeskInThrowsConfettiAndRefreshesThePrices) {
    Restart(4);
    // The desk is already scaled to zero before the step is triggered, so the growth measured
    // later belongs to the step.
    ASSERT_FLOAT_EQ(T().staff->transform.LocalScale().x, 0.0f);
    world.Find("PassiveMoney")->SetActive(false);  // its second's payment refreshes them too
    int refreshes = 0;
    CashManager::OnMoneyIncreased.Subscribe(this, [&refreshes] { ++refreshes; });
    T().PlayTutorial(4);
    ASSERT_GE(FramesUntilShown(4), 0);
    EXPECT_TRUE(T().confetti->IsPlaying());
    // Measured from the frame the step appears: at 0.9 s nothing has grown or refreshed, at 1.9 s
    // both are done, so the growth and the single refresh fall between the two checks.
    Seconds(0.9);
    EXPECT_FLOAT_EQ(T().staff->transform.LocalScale().x, 0.0f);
    EXPECT_EQ(refreshes, 0);
    Seconds(1.0);  // grown by 1.1 s, the bounce over by 1.62 s
    EXPECT_NEAR(T().staff->transform.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(refreshes, 1);
    // The event belongs to the class and not to this world, and the callback refers to a local
    // variable, so it is removed under the key it was added with.
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

TEST_F(Tutorial, ADamagedCounterCountsTheTutorialAsFinishedWithOneLine) {
    struct Case {
        const char* what;
        int value;
        bool asText;
    };
    // The value 8 is left out because it is the valid finished state. In the last row the number
    // is not used, since the counter is stored as text.
    const Case cases[] = {{"below 0", -1, false},
                          {"above 8", 9, false},
                          {"far out", 1 << 30, false},
                          {"not a number", 0, true}};
    Seconds(kLoadingScreen + 0.1);
    for (const Case& c : cases) {
        if (c.asText)
            Saves().SetString(Constants::TutorialIndex, "three");
        else
            Saves().SetInt(Constants::TutorialIndex, c.value);
        // Created anew for each row and before the load, so it holds the lines of that row's load
        // and nothing earlier.
        ScopedLogCapture log;
        // Restart is not used here: it writes the counter again after the load and would hide the
        // repaired value.
        world.LoadSceneNow(1);
        Seconds(4);
        EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << testing::PrintToString(log.lines);
        EXPECT_TRUE(log.Contains("TutorialIndex")) << c.what;
        EXPECT_EQ(Index(), 8) << c.what;
        EXPECT_EQ(T().StepOnScreen(), -1) << c.what;
        EXPECT_FALSE(T().vignette->ActiveSelf()) << c.what;
    }
}

}  // namespace
}  // namespace sf
