/*
 * Plays particle bursts in a world that is ticked by hand, so the passing of time is repeatable.
 * The fixture puts one ParticleBurst on an object at (1, 2, 3); the tests call Play or toggle that
 * object, tick the world, then read the live particles back. Positions are compared exactly, which
 * works because a particle that has not moved still holds the object's own coordinates.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/ParticleBurst.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 50;

class ParticleBurstTest : public ::testing::Test {
protected:
    ParticleBurstTest() {
        world.RegisterScene(1, "Test", [](Scene&) {});
        world.LoadSceneNow(1);
        GameObject* go = world.CreateObject("Confetti");
        go->transform.SetPosition({1, 2, 3});
        burst = go->AddComponent<ParticleBurst>();
        burst->count = 20;
        burst->maxParticles = 30;
        burst->lifetime = 1.0f;
    }
    // Adding 0.5 rounds to the nearest whole frame, so a product just below an integer does not
    // lose one: 0.8 s gives 40 ticks.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) world.Tick(kFrame);
    }
    World world;
    ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, APlayThrowsItsCountFromTheObjectAndEachFallsAndIsGoneAfterItsLife) {
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    ASSERT_EQ(burst->LiveCount(), 20u);
    for (const Particle& p : burst->Particles()) {
        EXPECT_EQ(p.position, Vector3(1, 2, 3));
        EXPECT_GT(p.velocity.y, 0) << "thrown upwards within the spread";
    }
    Seconds(0.5);
    ASSERT_GT(burst->LiveCount(), 0u);
    for (const Particle& p : burst->Particles()) EXPECT_NE(p.position, Vector3(1, 2, 3));
    Seconds(0.8);  // past the longest life (1 s + 25 %)
    EXPECT_EQ(burst->LiveCount(), 0u);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(ParticleBurstTest, BurstsBeyondItsStorageReuseItInsteadOfGrowing) {
    burst->Play();
    // Taken with 20 of the 30 places in use. The three plays ask for 60 particles in all, so an
    // unchanged address at the end shows that the storage was not reallocated.
    const Particle* storage = burst->Particles().data();
    burst->Play();
    burst->Play();
    EXPECT_EQ(burst->LiveCount(), 30u);
    EXPECT_EQ(burst->Particles().data(), storage);
}

TEST_F(ParticleBurstTest, TheSeedRepeatsABurstAndColoursComeFromTheList) {
    const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    burst->colors = colours;
    burst->Play();
    GameObject* twin = world.CreateObject("Twin");
    twin->transform.SetPosition({1, 2, 3});
    auto* other = twin->AddComponent<ParticleBurst>();
    // Neither burst sets a seed, so both run on the default one; count and colours are matched
    // because they shape the result too.
    other->count = 20;
    other->colors = colours;
    other->Play();
    // Must stop the test on a mismatch, since the loop indexes both lists by one count.
    ASSERT_EQ(other->LiveCount(), burst->LiveCount());
    for (size_t i = 0; i < burst->LiveCount(); ++i) {
        const Particle& a = burst->Particles()[i];
        const Particle& b = other->Particles()[i];
        EXPECT_EQ(a.velocity, b.velocity);
        EXPECT_EQ(a.color, b.color);
        EXPECT_NE(std::find(colours.begin(), colours.end(), a.color), colours.end());
    }
}

TEST_F(ParticleBurstTest, StoppedGameTimeHoldsThemUnlessTheyRunOnRealTime) {
    burst->Play();
    // The world is still ticked ten times below; it is the scaled time that stands still.
    world.time.timeScale = 0;
    Seconds(0.2);
    EXPECT_EQ(burst->Particles()[0].position, Vector3(1, 2, 3));
    burst->useUnscaledTime = true;
    Seconds(0.2);
    EXPECT_NE(burst->Particles()[0].position, Vector3(1, 2, 3));
}

TEST_F(ParticleBurstTest, SwitchingTheObjectOffClearsItsParticlesAndOnAgainCanReplay) {
    burst->Play();
    burst->gameObject->SetActive(false);
    EXPECT_EQ(burst->LiveCount(), 0u);
    burst->gameObject->SetActive(true);
    EXPECT_EQ(burst->LiveCount(), 0u) << "not unless asked";
    burst->playOnEnable = true;
    burst->gameObject->SetActive(false);
    burst->gameObject->SetActive(true);  // how the game plays its confetti where a shelf opens
    EXPECT_EQ(burst->LiveCount(), 20u);
}

TEST_F(ParticleBurstTest, StorageBelowOneIsRaisedToOneWithALine) {
    GameObject* go = world.CreateObject("Bad");
    // Switched off first, so that the bad value and the log capture are both in place when the
    // component is enabled.
    go->SetActive(false);
    auto* bad = go->AddComponent<ParticleBurst>();
    bad->maxParticles = 0;
    ScopedLogCapture log;
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("particles: maxParticles must be at least 1; using 1"));
    bad->Play();
    EXPECT_EQ(bad->LiveCount(), 1u);
}

}  // namespace
}  // namespace sf
