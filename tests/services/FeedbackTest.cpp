/*
 * Checks the sound and haptic managers through services that record plays instead of making them,
 * and the synthesizer that produces the effect clips. The fixture creates both managers in a start
 * scene and ticks once, so each test begins with them running. A test then calls a manager and
 * reads what reached the recording service. The on and off switches are read from the stored
 * preferences at each call, so tests flip them there. The synthesizer needs no world and is tested
 * on its own.
 */
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/Services.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullHaptics.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "services/SoundSynth.h"

namespace sf {
namespace {

class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers are created by the scene's builder, so both pointers stay null until the
        // scene is loaded below.
        world.RegisterScene(0, "Startup", [this](Scene& s) {
            audio = s.CreateObject("Audio")->AddComponent<AudioManager>();
            haptics = s.CreateObject("Haptics")->AddComponent<HapticManager>();
        });
        world.LoadSceneNow(0);
        world.Tick(kTicksPerSecond / 60);
    }
    NullAudio& Recorded() { return static_cast<NullAudio&>(world.GetServices().Audio()); }
    NullHaptics& Felt() { return static_cast<NullHaptics&>(world.GetServices().Haptics()); }

    World world;
    AudioManager* audio = nullptr;
    HapticManager* haptics = nullptr;
};

struct EffectCase {
    SFXType kind;
    const char* clip;
    float volume;
};

// The caller always passes 0.5, a value that no row of the table uses, so a manager that passed it
// through would fail on every effect.
TEST_F(FeedbackTest, EveryEffectPlaysItsOwnClipAtItsTableVolumeWhateverTheCallerPasses) {
    const EffectCase cases[] = {
        {SFXType::PickItems, "PickItems", 0.25f},
        {SFXType::DeliveryItems, "DeliveryItems", 0.2f},
        {SFXType::CashierSpawn, "CashierSpawn", 0.25f},
        {SFXType::DoorCreak, "DoorCreak", 0.2f},
        {SFXType::FootStep, "FootStep", 0.3f},
        {SFXType::MoneyThrow, "MoneyThrow", 0.25f},
        {SFXType::MoneyCashRegister, "MoneyCashRegister", 0.35f},
        {SFXType::MoneyExpense, "MoneyExpense", 0.3f},
        {SFXType::ShelfUnlock, "ShelfUnlock", 0.25f},
        {SFXType::TruckEngine, "TruckEngine", 0.55f},
        {SFXType::TruckHorn, "TruckHorn", 0.75f},
        {SFXType::ButtonSound, "ButtonSound", 0.75f},
    };
    for (const EffectCase& c : cases) {
        // Clearing first means that index 0 below is this case's own play.
        Recorded().ClearPlays();
        audio->PlaySFX(c.kind, 0.5f);
        ASSERT_EQ(Recorded().Plays().size(), 1u) << c.clip;
        EXPECT_EQ(world.GetServices().Audio().ClipName(Recorded().Plays()[0].clip), c.clip);
        EXPECT_FLOAT_EQ(Recorded().Plays()[0].volume, c.volume) << c.clip;
    }
}

TEST_F(FeedbackTest, SoundSwitchedOffOrNonePlaysNothing) {
    Recorded().ClearPlays();
    audio->PlaySFX(SFXType::None);
    // A number outside the enum must be ignored, just like None.
    audio->PlaySFX(static_cast<SFXType>(99));
    // The preference is stored the other way round: 1 means off and 0 means on.
    world.GetServices().Prefs().SetInt(Constants::Sound, 1);
    audio->PlaySFX(SFXType::PickItems);
    EXPECT_EQ(Recorded().TotalPlays(), 0u);
    world.GetServices().Prefs().SetInt(Constants::Sound, 0);
    audio->PlaySFX(SFXType::PickItems);
    // The play after switching back on proves that the silence above came from the switch and not
    // from a manager that never plays.
    EXPECT_EQ(Recorded().TotalPlays(), 1u);
}

TEST_F(FeedbackTest, EveryHapticKindPlaysItsOwnPatternOnceAndNoneWhenSwitchedOff) {
    struct Case {
        HapticType kind;
        HapticPattern pattern;
    };
    const Case cases[] = {
        {HapticType::LightImpact, HapticPattern::Light},
        {HapticType::MediumImpact, HapticPattern::Medium},
        {HapticType::HeavyImpact, HapticPattern::Heavy},
        {HapticType::Success, HapticPattern::Success},
        {HapticType::Failure, HapticPattern::Failure},
    };
    for (const Case& c : cases) {
        const int kind = static_cast<int>(c.kind);
        Felt().Clear();
        haptics->PlayHaptic(c.kind);
        EXPECT_EQ(Felt().Total(), 1) << kind;
        EXPECT_EQ(Felt().Count(c.pattern), 1) << kind;
        // As with sound, 1 switches haptics off. The total must stay at 1 after the second call,
        // and the value is set back to 0 so that the next case starts switched on.
        world.GetServices().Prefs().SetInt(Constants::Haptic, 1);
        haptics->PlayHaptic(c.kind);
        EXPECT_EQ(Felt().Total(), 1) << kind << " switched off";
        world.GetServices().Prefs().SetInt(Constants::Haptic, 0);
    }
    Felt().Clear();
    haptics->PlayHaptic(static_cast<HapticType>(99));
    EXPECT_EQ(Felt().Total(), 0);
}

TEST_F(FeedbackTest, ASecondAudioManagerInALaterSceneRemovesItself) {
    world.RegisterScene(1, "Area",
                        [](Scene& s) { s.CreateObject("Audio2")->AddComponent<AudioManager>(); });
    world.LoadScene(1);
    // Two ticks leave time for the requested scene to load and for the duplicate to be removed.
    world.Tick(kTicksPerSecond / 60);
    world.Tick(kTicksPerSecond / 60);
    EXPECT_EQ(AudioManager::Instance, audio);
    EXPECT_EQ(world.Find("Audio2"), nullptr);
    // The first manager's object has to survive the change of scene, since the instance still
    // points to its component.
    EXPECT_NE(world.Find("Audio"), nullptr);
}

TEST(SoundSynth, EffectsAreShortAudibleDistinctAndWithinRange) {
    std::vector<std::vector<float>> clips;
    // Kinds 1 to 12 are the twelve effects in the table above; None is checked separately at the
    // end.
    for (int k = 1; k <= 12; ++k) {
        const std::vector<float> s = SynthesizeEffect(static_cast<SFXType>(k));
        ASSERT_FALSE(s.empty()) << k;
        EXPECT_LE(s.size(), static_cast<size_t>(kSynthSampleRate * 1.5)) << k;
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << k;
        EXPECT_LE(peak, 1.0f) << k;
        // Each clip is compared with all earlier ones, so two kinds that share the same samples
        // are caught whichever comes first.
        for (const auto& other : clips) EXPECT_NE(other, s) << k;
        clips.push_back(s);
    }
    EXPECT_TRUE(SynthesizeEffect(SFXType::None).empty());
}

}  // namespace
}  // namespace sf
