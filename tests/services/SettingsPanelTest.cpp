// The shop's settings panel on the real level data, and the frame-rate readout.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/null/NullHaptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/DisplayFrameRate.h"
#include "services/GDPRControl.h"
#include "services/SettingsPanelManager.h"
#include "tests/player/PlayerFixture.h"
#include "tests/services/ServicesFixture.h"

namespace sf {
namespace {

// Works on the full shop world of PlayerFixture and finds the panel and its buttons by scene path,
// so a renamed object in SettingsCanvas makes these tests fail.
class SettingsPanel : public PlayerFixture {
protected:
    SettingsPanelManager& Panel() { return *world.FindObjectOfType<SettingsPanelManager>(); }
    // The cast is unchecked: it holds while the world's haptics service is a NullHaptics, which
    // counts the patterns played.
    NullHaptics& Felt() { return static_cast<NullHaptics&>(world.GetServices().Haptics()); }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }
    // Gives false when nothing is found at the path, so a missing object fails the assertion
    // instead of crashing. An object that is found must carry a Button, since the component is
    // used without a check.
    bool Press(const char* path) {
        GameObject* go = world.Find(path);
        return go && go->GetComponent<Button>()->Press();
    }
};

TEST_F(SettingsPanel, TheGearOpensItAndClosingItLetsThePlayerMoveAgain) {
    EXPECT_FALSE(world.Find("SettingsCanvas/SettingsPanelBG"));
    ASSERT_TRUE(Press("SettingsCanvas/SettingsButton"));
    // The panel needs this time to grow in; the scale check below expects it to have reached 1.
    Seconds(0.5);
    EXPECT_TRUE(Data().UIOpened) << "the tutorial waits while it is open";
    EXPECT_TRUE(world.Find("SettingsCanvas/BGBlackImage"));
    ASSERT_TRUE(world.Find("SettingsCanvas/SettingsPanelBG"));
    EXPECT_NEAR(world.Find("SettingsCanvas/SettingsPanelBG")->transform.LocalScale().x, 1, 1e-3);
    ASSERT_TRUE(Press("SettingsCanvas/SettingsPanelBG/SoundRow/Toggle"));
    EXPECT_FALSE(controller->canMove) << "a toggle stops the player until the panel closes";
    ASSERT_TRUE(Press("SettingsCanvas/SettingsPanelBG/CloseButton"));
    EXPECT_TRUE(controller->canMove);
    EXPECT_FALSE(Data().UIOpened);
    EXPECT_FALSE(world.Find("SettingsCanvas/BGBlackImage"));
}

struct ToggleCase {
    const char* name;
    bool sound;  // the sound toggle, else the vibration one
    // Both settings are stored inverted: 0 means on and 1 means off. Hence "sound off" starts from
    // 0 and must write 1.
    int soundBefore, hapticBefore;
    int written;
    int buttonSounds;  // plays of the button sound
    int mediumHaptics;
};

TEST_F(SettingsPanel, TogglesGiveFeedbackOnlyWhenSwitchingOn) {
    // The feedback follows the state after the press. Switching sound off leaves sound 1 and
    // vibration 0, so there is no button sound but one medium haptic. Switching sound on with
    // vibration at 1 gives the sound and no haptic. The last two rows show the same for the other
    // toggle.
    const ToggleCase cases[] = {
        {"sound off", true, 0, 0, 1, 0, 1},
        {"sound on", true, 1, 0, 0, 1, 1},
        {"sound on, no vibration", true, 1, 1, 0, 1, 0},
        {"vibration off", false, 0, 0, 1, 1, 0},
        {"vibration on", false, 0, 1, 0, 1, 1},
        {"vibration on, no sound", false, 1, 1, 0, 0, 1},
    };
    Panel().OpenSettingsPanel();
    for (const ToggleCase& c : cases) {
        Prefs().SetInt(Constants::Sound, c.soundBefore);
        Prefs().SetInt(Constants::Haptic, c.hapticBefore);
        Audio().ClearPlays();
        // The haptics count is not cleared between cases as the plays are, so each case compares
        // against the count taken here.
        const int medium = Felt().Count(HapticPattern::Medium);
        if (c.sound)
            Panel().OnSettingsButtonPressed();
        else
            Panel().OnHapticButtonPressed();
        // The settings are written through Constants but read back by their literal names, so a
        // change to the stored key text also shows up here.
        const char* key = c.sound ? "Sound" : "Haptic";
        EXPECT_EQ(Prefs().GetInt(key), c.written) << c.name;
        EXPECT_EQ(Audio().PlayCount("ButtonSound"), c.buttonSounds) << c.name;
        EXPECT_EQ(Felt().Count(HapticPattern::Medium) - medium, c.mediumHaptics) << c.name;
        const Image* image =
            c.sound ? Panel().SoundButtonToggleImage : Panel().HapticButtonToggleImage;
        EXPECT_EQ(image->sprite, c.written ? Panel().OffSprite : Panel().OnSprite) << c.name;
    }
}

TEST_F(SettingsPanel, ThePrivacyButtonReopensTheConsentPanelAndIsHiddenWhereRulesDoNotApply) {
    GDPRControl& gdpr = *GDPRControl::Instance;
    ASSERT_FALSE(gdpr.IsGDPRApplies) << "the scripted service reports rules that do not apply";
    Panel().OpenSettingsPanel();
    EXPECT_FALSE(Panel().PrivacyButton->ActiveSelf());
    // With the rule flag set and the button switched on, ButtonState must leave it visible; that
    // makes it available to the press by path below.
    gdpr.IsGDPRApplies = true;
    Panel().PrivacyButton->SetActive(true);
    Panel().ButtonState();
    EXPECT_TRUE(Panel().PrivacyButton->ActiveSelf());
    ASSERT_TRUE(Press("SettingsCanvas/SettingsPanelBG/PrivacyButton"));
    EXPECT_TRUE(gdpr.GDPRPanel->ActiveSelf());
}

TEST(FrameRate, AtASteady60FramesASecondTheReadoutSettlesAt16Point7Ms) {
    // The second argument leaves the ad timer unstarted; the readout needs nothing but running
    // frames.
    testing::ServicesWorld w({}, false);
    DisplayFrameRate::ShowIn(w.world);
    w.Run(10);
    DisplayFrameRate& readout = *DisplayFrameRate::Instance;
    EXPECT_EQ(readout.label->text, "16.7 ms (60 FPS)");
    EXPECT_TRUE(readout.label->gameObject->ActiveSelf());
    EXPECT_EQ(readout.label->alignment, TextAlignment::TopRight);
    char text[48];
    // Format takes the frame time in seconds: 1/30 s is 33.3 ms, or 30 frames a second.
    DisplayFrameRate::Format(1.0f / 30, text, sizeof text);
    EXPECT_STREQ(text, "33.3 ms (30 FPS)");
    // Off, as in normal play: nothing drawn.
    readout.SetAlignment(DisplayFrameRate::alignmentType::Nothing);
    w.Frame();
    EXPECT_FALSE(readout.label->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace sf
