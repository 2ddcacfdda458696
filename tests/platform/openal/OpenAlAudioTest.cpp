// OpenAL Soft on its null driver: a real device that plays into nothing.
#include <gtest/gtest.h>

#if SHOPFLOOR_HAVE_OPENAL

#include <cstdlib>
#include <vector>

#include "platform/Log.h"
#include "platform/openal/OpenAlAudio.h"

namespace sf {
namespace {

// Each test opens its own device and lets it go again through the fixture's unique_ptr.
class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument overwrites a value already in the environment, so a driver chosen on
        // the host does not win over the null one.
        setenv("ALSOFT_DRIVERS", "null", 1);  // read when OpenAL first starts in this process
        audio = OpenAlAudio::Open();
        // A skip in SetUp keeps the test body from running, so the bodies can use audio without a
        // null check.
        if (!audio) GTEST_SKIP() << "OpenAL Soft's null driver is not available";
    }
    std::vector<float> Tone(float seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * 22050));
        // The sign flips after 25 samples, so a wave takes 50 and the tone is a 22050 / 50 = 441
        // Hz square wave.
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = (i / 25) % 2 ? 1.5f : -1.5f;  // clipped on upload
        return s;
    }
    std::unique_ptr<OpenAlAudio> audio;
};

TEST_F(OpenAlAudioTest, PlaysOverlapFromAPoolOfSourcesAndTheOldestGivesWayWhenAllAreBusy) {
    const std::vector<float> tone = Tone(2.0f);
    const ClipId clip = audio->RegisterClip("Beep", tone, 22050);
    ASSERT_NE(clip, kNoClip);
    for (int i = 0; i < 3; ++i) audio->Play(clip, 0.5f);
    EXPECT_EQ(audio->PlayingCount(), 3u);
    // With the first three this makes 33 requests for a two-second tone, and nothing waits in
    // between.
    for (int i = 0; i < 30; ++i) audio->Play(clip, 1.0f);
    EXPECT_EQ(audio->PlayingCount(), OpenAlAudio::kSources);
}

TEST_F(OpenAlAudioTest, AClipRegisteredAgainStopsItsOldSoundAndPlaysTheNewOne) {
    const std::vector<float> tone = Tone(2.0f);
    const ClipId clip = audio->RegisterClip("Horn", tone, 22050);
    audio->Play(clip, 1.0f);
    ASSERT_EQ(audio->PlayingCount(), 1u);
    const std::vector<float> shorter = Tone(1.0f);
    EXPECT_EQ(audio->RegisterClip("Horn", shorter, 22050), clip);
    EXPECT_EQ(audio->PlayingCount(), 0u);
    audio->Play(clip, 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 1u);
}

}  // namespace
}  // namespace sf

#endif
