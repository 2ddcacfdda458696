#include <cmath>

#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ui/RectTransform.h"
#include "staff/StaffPanelControl.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

using Movement = PlayerFixture;

TEST_F(Movement, AOnePixelDragRunsAtFullSpeedTowardsTheFinger) {
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {361, 500});
    EXPECT_NEAR(body->velocity.x, controller->MainSpeed, 1e-4f);
    EXPECT_NEAR(body->velocity.z, 0, 1e-4f);
    Pointer(PointerPhase::Move, {361, 700});  // screen up runs away from the camera
    EXPECT_NEAR(std::hypot(body->velocity.x, body->velocity.z), controller->MainSpeed, 1e-3f);
    EXPECT_GT(body->velocity.z, 6.9f);
}

TEST_F(Movement, AFingerHeldStillTurnsTheCharacterWithoutRunning) {
    Pointer(PointerPhase::Down, {360, 500});
    Seconds(1);
    EXPECT_LT(SqrMagnitude(body->velocity), 1e-6f);
    // A zero displacement has angle 0: the heading is -rotationOffset, which faces +x.
    const Vector3 forward = player->transform().Forward();
    EXPECT_NEAR(forward.x, 1, 0.02f);
    EXPECT_NEAR(forward.z, 0, 0.2f);
}

TEST_F(Movement, LiftingTheFingerDividesTheVelocityByOneAndAHalfEachStep) {
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {360, 600});
    const float v = body->velocity.z;
    Pointer(PointerPhase::Up, {360, 600});
    EXPECT_NEAR(body->velocity.z, v / 1.5f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(body->velocity.z, v / 1.5f / 1.5f, 1e-4f);
    EXPECT_FALSE(JoyStickController::Instance->Touched);
}

TEST_F(Movement, TheKnobStopsAtTheLimitOfItsTravelAndThePadHidesOnRelease) {
    JoyStickController& stick = *JoyStickController::Instance;
    Pointer(PointerPhase::Down, {360, 500});
    EXPECT_TRUE(stick.backgroundJoystick->gameObject->ActiveSelf());
    Pointer(PointerPhase::Move, {380, 500});  // inside the pad
    const float w = stick.backgroundJoystick->Size().x;
    EXPECT_NEAR(stick.joyStickVector.x, 20 / (w / 2), 1e-3f);
    Pointer(PointerPhase::Move, {900, 1100});  // far beyond it
    EXPECT_NEAR(glm::length(stick.joyStickVector), 1, 1e-4f);
    EXPECT_NEAR(glm::length(stick.handleJoyStick->anchoredPosition), w / 2 * stick.handleRange,
                1e-2f);
    Pointer(PointerPhase::Up, {900, 1100});
    EXPECT_FALSE(stick.backgroundJoystick->gameObject->ActiveSelf());
    EXPECT_EQ(stick.joyStickVector, Vector3(0.0f));
}

TEST_F(Movement, RunningIntoTheStaffDeskOpensItsPanelOnceAndRunningPastItDoesNot) {
    StaffPanelControl& panel = *controller->StaffPanelArea01;
    Data().shelfUnlockNumber = 1;
    GameObject* desk = Data().staffDesk;
    desk->transform.SetLocalScale(Vector3(1.0f));
    const Vector3 behind = desk->transform.Position() + Vector3(0, 0, 2.0f);
    // Head-on with the finger held down, as a player does: the desk stops the body, so it
    // stands against it and the panel opens, once, however long the finger stays down.
    Place(behind);
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {360, 400});
    Seconds(1.0);
    EXPECT_EQ(panel.timesOpened, 1);
    EXPECT_TRUE(panel.IsOpen());
    Pointer(PointerPhase::Up, {360, 400});
    panel.ClosePanel();
    // Back against it before half a second away is over: not again.
    Place(behind);
    Seconds(0.3);
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {360, 400});
    Seconds(0.5);
    Pointer(PointerPhase::Up, {360, 400});
    EXPECT_EQ(panel.timesOpened, 1);
    // Running along the desk's face, touching it on the way past, after long enough away to
    // open again: not opened.
    Place(behind);
    Seconds(0.6);
    const float touching = 0.6f + 0.4f + 0.02f;  // half the desk's depth, the body's radius
    Place(desk->transform.Position() + Vector3(-2.6f, 0, touching + 0.3f));
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {460, 470});  // to the right, drifting into the desk
    Seconds(0.8);
    EXPECT_FALSE(controller->CanOpenStaffPanel()) << "it touched the desk on the way";
    Pointer(PointerPhase::Up, {460, 470});
    EXPECT_GT(player->transform().Position().x, desk->transform.Position().x + 1.3f);
    EXPECT_EQ(panel.timesOpened, 1);
}

TEST_F(Movement, InTheFirstShopTheStaffPanelWaitsForTheFirstShelfBought) {
    GameObject* desk = Data().staffDesk;
    desk->transform.SetLocalScale(Vector3(1.0f));
    Place(desk->transform.Position() + Vector3(0, 0, 1.03f));
    body->velocity = {0, 0, -1.3f};
    Seconds(1.0);
    EXPECT_EQ(controller->StaffPanelArea01->timesOpened, 0);
}

TEST_F(Movement,
       BumpingTheDoorTwiceWithinThreeQuartersOfASecondCreaksOnceAndLetsTheFirstCustomerInOnce) {
    GameObject* door = world.Find("Floor/Door");
    ASSERT_NE(door, nullptr);
    Collision bump;
    bump.gameObject = door;
    Audio().ClearPlays();
    controller->OnCollisionEnter(bump);
    Seconds(0.5);
    controller->OnCollisionEnter(bump);
    EXPECT_EQ(Audio().PlayCount("DoorCreak"), 1);
    Seconds(0.3);
    controller->OnCollisionEnter(bump);
    EXPECT_EQ(Audio().PlayCount("DoorCreak"), 2);
    EXPECT_EQ(world.GetServices().Prefs().GetInt("FirstCustomer"), 1);
}

TEST_F(Movement, WalkingInFromTheStreetBumpsTheDoorOpenAndGoesThrough) {
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {360, 560});
    Seconds(1.5);
    EXPECT_GT(player->transform().Position().z, -10.0f);
    EXPECT_EQ(world.GetServices().Prefs().GetInt("FirstCustomer"), 1);
}

TEST_F(Movement, EachFootstepOfTheWalkIsHeardFromTheCharacterAndFromTheFootstepManager) {
    Animator& anim = *controller->anim;
    int steps = 0;
    anim.onFootstep.Subscribe(&steps, [&steps] { ++steps; });
    Audio().ClearPlays();
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {360, 560});
    Seconds(1);
    ASSERT_GT(steps, 2);
    EXPECT_EQ(Audio().PlayCount("FootStep"), 2 * steps) << "two sounds a step, finger down";
    // Coasting after the finger lifts: the manager waits for the finger, the character not.
    Pointer(PointerPhase::Up, {360, 560});
    const int walked = steps;
    for (int i = 0; i < 30; ++i) {  // kept going for a few more steps
        body->velocity = {0, 0, 7};
        Frames(1);
    }
    ASSERT_GT(steps, walked);
    EXPECT_EQ(Audio().PlayCount("FootStep"), 2 * walked + (steps - walked));
    anim.onFootstep.Unsubscribe(&steps);
}

TEST_F(Movement, StrayPointersDoNoHarm) {
    // A press on the money panel is not the joystick's; a lift without a press does nothing.
    Pointer(PointerPhase::Down, {122, 1230});
    EXPECT_FALSE(JoyStickController::Instance->Touched);
    Pointer(PointerPhase::Up, {122, 1230});
    Pointer(PointerPhase::Up, {100, 100});
    EXPECT_FALSE(JoyStickController::Instance->Touched);
    // Dragging off the window keeps running; a second finger is ignored.
    Pointer(PointerPhase::Down, {360, 500});
    Pointer(PointerPhase::Move, {-50, 500});
    EXPECT_LT(body->velocity.x, -6.9f);
    Pointer(PointerPhase::Down, {600, 900}, 1);
    Pointer(PointerPhase::Move, {700, 900}, 1);
    EXPECT_LT(body->velocity.x, -6.9f);
    Pointer(PointerPhase::Up, {-50, 500});
    EXPECT_FALSE(JoyStickController::Instance->Touched);
}

}  // namespace
}  // namespace sf
