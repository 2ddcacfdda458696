/*
 * Checks how a camera maps between world space and screen pixels, and how the main camera is
 * chosen. The conversions are tested from several sides: against hand-computed points, against
 * their own inverse, against the view and projection matrices, and against the picking ray. Except
 * where a test changes world.screen, the numbers rest on a 720 by 1280 screen with its origin at
 * the bottom left, and the z of a screen point is the depth in world units.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/World.h"

namespace sf {
namespace {

// The default tolerance suits world units; callers comparing pixels pass a wider one, since
// rounding errors grow when scaled up to the screen size.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The default tag is what makes a camera a candidate for Camera::Main; the object's name plays
    // no part, so "First" and "Second" below still count.
    Camera* MakeCamera(const char* name = "Main Camera", const char* tag = "MainCamera") {
        GameObject* go = world.CreateObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, APointStraightAheadMapsToTheScreenCentre) {
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({0, 10, -10});
    cam->transform().LookAt({2, 0, 3});
    const Vector3 s = cam->WorldToScreenPoint({2, 0, 3});
    EXPECT_NEAR(s.x, 360.0f, 1e-2f);
    EXPECT_NEAR(s.y, 640.0f, 1e-2f);
    // The target lies on the view axis, so its depth equals its full distance: the square root of
    // 4 + 100 + 169, about 16.52.
    EXPECT_NEAR(s.z, glm::length(Vector3(2, -10, 13)), 1e-3f);
}

TEST_F(CameraTest, RightAndUpInFrontOfTheCameraAreRightAndUpOnScreen) {
    Camera* cam = MakeCamera();
    // An untouched camera sits at the origin and looks along +z, with +x to the right and +y up.
    const Vector3 right = cam->WorldToScreenPoint({1, 0, 5});
    const Vector3 up = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 360.0f);
    EXPECT_NEAR(right.y, 640.0f, 1e-3f);
    EXPECT_GT(up.y, 640.0f);
    EXPECT_NEAR(up.x, 360.0f, 1e-3f);
}

TEST_F(CameraTest, TheVerticalFieldOfViewSpansTheScreenHeight) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60.0f;
    const float d = 8.0f;
    // Half of the 60 degree angle lies above the axis, so at depth 8 the top edge is tan(30°) * 8,
    // about 4.62 units up. The side edge is 720 / 1280 of that, about 2.60.
    const float edge = std::tan(30.0f * kDeg2Rad) * d;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, d}).y, 1280.0f, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -edge, d}).y, 0.0f, 1e-2f);
    // The width follows the aspect ratio: 720 / 1280 of the height's half-extent.
    EXPECT_NEAR(cam->WorldToScreenPoint({edge * 720.0f / 1280.0f, 0, d}).x, 720.0f, 1e-2f);
}

// Starts from a pixel and a depth, goes to the world and back, then goes round once more from the
// world side. The cases mix both projections with tilted and rolled cameras, pixels near the edges
// and a depth of only 0.5.
TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool orthographic;
        Vector3 position;
        Vector3 euler;
        Vector3 screen;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, {360, 640, 5}},
        {false, {0, 12, -9}, {50, 0, 0}, {10, 1270, 3}},
        {false, {3, 4, 5}, {20, 135, 0}, {700, 20, 40}},
        {false, {-2, 8, 1}, {35, 300, 10}, {123.5f, 987.25f, 0.5f}},
        {true, {0, 10, 0}, {90, 0, 0}, {0, 0, 7}},
        {true, {1, 2, 3}, {30, 45, 0}, {500, 300, 2}},
    };
    Camera* cam = MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "," << c.screen.y);
        cam->orthographic = c.orthographic;
        cam->transform().SetPosition(c.position);
        cam->transform().SetEulerAngles(c.euler);
        const Vector3 world = cam->ScreenToWorldPoint(c.screen);
        ExpectNear(cam->WorldToScreenPoint(world), c.screen, 2e-2f);
        const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
        ExpectNear(back, world);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenConversions) {
    for (const bool ortho : {false, true}) {
        Camera* cam = MakeCamera();
        cam->orthographic = ortho;
        cam->transform().SetPosition({1, 6, -7});
        cam->transform().LookAt({0, 0, 0});
        const Vector3 p(0.7f, 0.2f, 1.5f);
        const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(p, 1.0f);
        // Dividing by w brings clip space to the range -1 to 1; x * 0.5 + 0.5 then gives the
        // fraction of the screen width. With an orthographic projection w is 1 and the division
        // changes nothing.
        const Vector3 ndc = Vector3(clip) / clip.w;
        const Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 720.0f, s.x, 1e-2f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1280.0f, s.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);  // between the clip planes
        EXPECT_LT(ndc.z, 1.0f);
        // Destroy takes effect only at the end of a frame, so the tick is needed to remove this
        // camera before the next pass makes its own.
        world.Destroy(cam->gameObject);
        world.Tick(kTicksPerSecond / 50);
    }
}

TEST_F(CameraTest, ARayThroughAPixelPassesThroughTheWorldPointAtThatPixel) {
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({0, 10, -10});
    cam->transform().SetEulerAngles({45, 10, 0});
    const Vector2 pixel(200, 900);
    const Ray ray = cam->ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Any depth in front of the camera would do, because every point behind one pixel lies on the
    // same ray. Subtracting ray.origin leaves only the direction to compare.
    const Vector3 target = cam->ScreenToWorldPoint({pixel.x, pixel.y, 20});
    const Vector3 toTarget = Normalized(target - ray.origin);
    ExpectNear(toTarget, ray.direction, 1e-4f);
}

TEST_F(CameraTest, TheAspectFollowsTheScreen) {
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->Aspect(), 720.0f / 1280.0f);
    // The camera must read the screen afresh on each call: the aspect and the centre, now 960 by
    // 540, change without touching the camera.
    world.screen = {1920, 1080, 96.0f};
    EXPECT_FLOAT_EQ(cam->Aspect(), 1920.0f / 1080.0f);
    const Vector3 s = cam->WorldToScreenPoint({0, 0, 4});
    EXPECT_NEAR(s.x, 960.0f, 1e-3f);
    EXPECT_NEAR(s.y, 540.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstSwitchedOnCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* ui = MakeCamera("UI Camera", "Untagged");
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::Main(world), first);
    // A camera drops out either through its inactive object, as here, or through its own disabled
    // component, as with the second one below.
    first->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(world), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    first->gameObject->SetActive(true);
    EXPECT_EQ(Camera::Main(world), first);
    EXPECT_EQ(world.UI().Cameras().size(), 2u);  // ui and first
    (void)ui;
}

}  // namespace
}  // namespace sf
