/*
 * Drives one PagePointer with finger, mouse and canvas calls and checks the optional events that
 * come back. Whichever source goes down first holds the pointer until it lifts or Release is
 * called; calls from other sources in between return nothing. Positions go in as CSS pixels with y
 * down and come out as framebuffer pixels with y up, so the expected numbers depend on the canvas
 * set last.
 */
#include <gtest/gtest.h>

#include "app/web/PagePointer.h"

namespace sf {
namespace {

// A 360×640 CSS canvas drawn at device pixel ratio 2.
class PagePointerTest : public ::testing::Test {
protected:
    // The order is CSS width and height, then framebuffer width and height.
    void SetUp() override { pointer.SetCanvas({360, 640, 720, 1280}); }

    static void ExpectEvent(const std::optional<PointerEvent>& e, PointerPhase phase, Vector2 at) {
        // Guards the dereferences below. It returns from this helper only, so the calling test
        // carries on after a failure.
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->phase, phase);
        // The id is 0 whatever the finger's own number is, 7 or 3 in the tests.
        EXPECT_EQ(e->pointerId, 0);
        EXPECT_FLOAT_EQ(e->position.x, at.x);
        EXPECT_FLOAT_EQ(e->position.y, at.y);
    }

    PagePointer pointer;
};

TEST_F(PagePointerTest, CssPixelsFromTheTopLeftBecomeFramebufferPixelsFromTheLowerLeft) {
    struct Case {
        Vector2 css, pixels;
    };
    // x is scaled by 720 / 360 and y is scaled and then flipped: {180, 160} gives 360 and 1280 -
    // 320 = 960, {10.5, 639} gives 21 and 1280 - 1278 = 2.
    const Case cases[] = {{{0, 0}, {0, 1280}},
                          {{360, 640}, {720, 0}},
                          {{180, 160}, {360, 960}},
                          {{10.5f, 639}, {21, 2}}};
    for (const Case& c : cases) {
        const Vector2 p = pointer.ToPixels(c.css);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x) << c.css.x << "," << c.css.y;
        EXPECT_FLOAT_EQ(p.y, c.pixels.y) << c.css.x << "," << c.css.y;
    }
}

TEST_F(PagePointerTest, AFingerDragIsPointerZeroDownMovesAndUp) {
    ExpectEvent(pointer.FingerDown(7, {100, 500}), PointerPhase::Down, {200, 280});
    EXPECT_TRUE(pointer.FingerHeld());
    ExpectEvent(pointer.FingerMove(7, {100, 450}), PointerPhase::Move, {200, 380});
    ExpectEvent(pointer.FingerUp(7, {100, 400}), PointerPhase::Up, {200, 480});
    EXPECT_FALSE(pointer.Held());
}

TEST_F(PagePointerTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    ASSERT_TRUE(pointer.FingerDown(1, {100, 500}));
    EXPECT_FALSE(pointer.FingerDown(2, {300, 100}));
    EXPECT_FALSE(pointer.FingerMove(2, {310, 100}));
    EXPECT_FALSE(pointer.FingerUp(2, {310, 100}));
    ExpectEvent(pointer.FingerMove(1, {100, 490}), PointerPhase::Move, {200, 300});
}

TEST_F(PagePointerTest, AFingerStillDownWhenTheFirstLiftsStaysIgnored) {
    ASSERT_TRUE(pointer.FingerDown(1, {100, 500}));
    EXPECT_FALSE(pointer.FingerDown(2, {300, 100}));
    ASSERT_TRUE(pointer.FingerUp(1, {100, 500}));
    // Lifting finger 1 frees the pointer but does not pass it on: finger 2 went down while it was
    // taken, and a move alone cannot claim it.
    EXPECT_FALSE(pointer.FingerMove(2, {300, 120}));
    // The next finger that comes down takes the pointer.
    ExpectEvent(pointer.FingerDown(3, {50, 600}), PointerPhase::Down, {100, 80});
}

TEST_F(PagePointerTest, TheMouseIsIgnoredWhileAFingerIsDown) {
    ASSERT_TRUE(pointer.FingerDown(1, {100, 500}));
    EXPECT_FALSE(pointer.MouseDown({100, 500}));
    EXPECT_FALSE(pointer.MouseMove({120, 500}));
    // A mouse release must not lift the finger's pointer either, which the FingerHeld check
    // afterwards confirms.
    EXPECT_FALSE(pointer.MouseUp({120, 500}));
    EXPECT_TRUE(pointer.FingerHeld());
}

TEST_F(PagePointerTest, AFingerIsIgnoredWhileTheMouseButtonIsHeld) {
    ExpectEvent(pointer.MouseDown({20, 40}), PointerPhase::Down, {40, 1200});
    EXPECT_FALSE(pointer.FingerDown(1, {100, 500}));
    ExpectEvent(pointer.MouseMove({30, 40}), PointerPhase::Move, {60, 1200});
    ExpectEvent(pointer.MouseUp({30, 50}), PointerPhase::Up, {60, 1180});
    EXPECT_FALSE(pointer.MouseMove({40, 50}));  // a moving mouse with no button is no drag
}

TEST_F(PagePointerTest, ReleaseLiftsAHeldPointerWhereItLastWasAndOnlyOnce) {
    ASSERT_TRUE(pointer.FingerDown(4, {100, 500}));
    ASSERT_TRUE(pointer.FingerMove(4, {120, 480}));
    // Release takes no position, so the event repeats the last move: {120, 480} becomes 240 and
    // 1280 - 960 = 320.
    ExpectEvent(pointer.Release(), PointerPhase::Up, {240, 320});
    EXPECT_FALSE(pointer.Release());
    EXPECT_FALSE(pointer.FingerUp(4, {120, 480}));  // the late lift of that finger
}

TEST_F(PagePointerTest, AResizedCanvasScalesTheNextEvents) {
    pointer.SetCanvas({400, 800, 400, 800});
    ExpectEvent(pointer.MouseDown({100, 100}), PointerPhase::Down, {100, 700});
    // With a CSS size of 0 the result is the same as for a size of 1: x is 1 * 10 = 10 and y is 10
    // - 10 = 0.
    pointer.SetCanvas({0, 0, 10, 10});  // a canvas not laid out yet divides by nothing
    const Vector2 p = pointer.ToPixels({1, 1});
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 0);
}

}  // namespace
}  // namespace sf
