// The arrow that points to a truck off screen: where it goes at each edge, when it hides,
// which way it turns, and the same in a running shop on phones' screens.
#include "orders/TruckManager.h"
#include "orders/TruckPointer.h"
#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

TEST(TruckPointerPlacement, OnAFullHdScreenTheArrowKeepsInsideTheBorder) {
    constexpr float kW = 1080, kH = 1920, kBorder = 100, kLift = 150;
    struct Case {
        Vector3 truck;
        bool off;
        Vector2 arrow;  // where an off-screen truck's arrow goes
    };
    const Case cases[] = {
        {{500, 50, 10}, true, {500, 250}},    // below: lifted clear of the thumb
        {{110, 900, 10}, true, {110, 900}},   // left: the band is shifted 20 px right
        {{125, 900, 10}, false, {}},          //
        {{1000, 900, 10}, true, {980, 900}},  // right: clamped to the border
        {{990, 900, 10}, false, {}},          // inside the right margin, yet on screen
        {{500, 1850, 10}, true, {500, 1820}}, {{-400, -300, 10}, true, {100, 250}},  // a corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruckPointer::OffScreen(c.truck, kW, kH, kBorder), c.off)
            << c.truck.x << "," << c.truck.y;
        if (!c.off) continue;
        const Vector2 at = TruckPointer::Clamped(c.truck, kW, kH, kBorder, kLift);
        EXPECT_FLOAT_EQ(at.x, c.arrow.x) << c.truck.x << "," << c.truck.y;
        EXPECT_FLOAT_EQ(at.y, c.arrow.y) << c.truck.x << "," << c.truck.y;
    }
}

TEST(TruckPointerPlacement, TheArrowTurnsTowardsTheTruckAsSeenFromThePlayer) {
    const Vector2 p{300, 300};
    EXPECT_FLOAT_EQ(TruckPointer::AngleTo(p, {300, 800}), 90);
    EXPECT_FLOAT_EQ(TruckPointer::AngleTo(p, {300, 10}), 270);
    EXPECT_FLOAT_EQ(TruckPointer::AngleTo(p, {10, 300}), 180);
    EXPECT_FLOAT_EQ(TruckPointer::AngleTo(p, {900, 300}), 0);
    EXPECT_FLOAT_EQ(TruckPointer::AngleTo(p, p), 0) << "the same point";
    EXPECT_NEAR(TruckPointer::AngleTo(p, {400, 200}), 315, 1e-3f);
}

TEST(TruckPointerPlacement, ATruckBehindTheCameraIsPointedToOnItsOwnSideOffScreen) {
    World world;
    GameObject* go = world.CreateObject("Camera");
    Camera* camera = go->AddComponent<Camera>();  // at the origin, looking along +z
    const float w = static_cast<float>(camera->PixelWidth());
    const float h = static_cast<float>(camera->PixelHeight());
    const Vector3 right = TruckPointer::ScreenPointOf(*camera, {3, 0, -5});
    EXPECT_GT(right.x, w / 2) << "behind and to the right stays to the right";
    EXPECT_TRUE(TruckPointer::OffScreen(right, w, h, 50));
    const Vector3 ahead = TruckPointer::ScreenPointOf(*camera, {0, 0, 5});
    EXPECT_NEAR(ahead.x, w / 2, 1e-3f) << "in front: the plain projection";
}

// In the shop: the truck waits outside the door; the pointer shows while the player is deep
// in the shop and the truck is off the screen's bottom, and hides once it is in sight.
class PointerInShop : public PlayerFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        world.screen = GetParam();
        PlayerFixture::SetUp();
    }
    TruckPointer& Pointer() {
        return *TruckManager::instance->indicator->GetComponent<TruckPointer>();
    }
};

TEST_P(PointerInShop, ItPointsDownToTheTruckFromTheBackAndHidesOutsideTheDoor) {
    Data().ShelfUnlocked(ProductType::Type02) = true;
    Data().shelfUnlockNumber = 3;
    TruckManager::instance->UpperInventory = true;
    TruckManager::instance->CallDeliveryTruck();
    Seconds(3.5);
    EXPECT_FALSE(TruckManager::instance->indicator->ActiveSelf()) << "shown 4 s after the call";
    Place({0, 0, 9});  // by the back wall's piles
    Seconds(5);
    ASSERT_TRUE(TruckManager::instance->indicator->ActiveSelf());
    TruckPointer& pointer = Pointer();
    const float w = static_cast<float>(GetParam().width);
    EXPECT_TRUE(pointer.Showing());
    const Vector2 at = pointer.ScreenPosition();
    const float scale = pointer.CanvasScale();
    EXPECT_NEAR(at.y, (pointer.borderSize + pointer.x) * scale, 1.0f) << "at the bottom, lifted";
    EXPECT_GE(at.x, pointer.borderSize * scale);
    EXPECT_LE(at.x, w - pointer.borderSize * scale);
    EXPECT_GT(pointer.Angle(), 180);
    EXPECT_LT(pointer.Angle(), 360) << "pointing down";
    Place({0, 0, -15});  // outside the door, the truck in sight
    Seconds(1);
    EXPECT_FALSE(pointer.Showing());
    const Vector2 last = pointer.ScreenPosition();
    Seconds(1);
    EXPECT_FALSE(pointer.Showing());
    EXPECT_EQ(pointer.ScreenPosition(), last) << "hidden, the arrow keeps its last place";
}

INSTANTIATE_TEST_SUITE_P(Phones, PointerInShop,
                         ::testing::Values(Screen{720, 1280, 96}, Screen{360, 640, 96},
                                           Screen{1170, 2532, 96}));

}  // namespace
}  // namespace sf
