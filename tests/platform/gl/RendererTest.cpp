/*
 * Checks what the renderer asks of its device for small worlds built by hand, and at the end for a
 * whole shop scene. Each test places objects, advances the world where time matters and renders.
 * It then reads the recorded calls together with the renderer's own batches, shadows, quads and
 * counters. The fixture supplies an otherwise empty scene with one camera and registers just two
 * pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/common/GameArt.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Look.h"
#include "platform/ParticleBurst.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "tests/platform/gl/RecordingDevice.h"

namespace sf {
namespace {

// One fiftieth of a second, or 20 ms, in ticks.
constexpr int64_t kFrame = kTicksPerSecond / 50;
using Kind = RecordingDevice::Draw::Kind;

class RendererTest : public ::testing::Test {
protected:
    RendererTest() : renderer(device) {
        world.RegisterScene(1, "Test", [](Scene&) {});
        world.LoadSceneNow(1);
        GameObject* cam = world.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform.SetPosition({0, 10, -10});
        // From 10 up and 10 back, a 45 degree tilt aims the camera at the origin, so objects
        // placed near the origin are in sight.
        cam->transform.SetRotation(EulerDegrees(45, 0, 0));
        cam->AddComponent<Camera>();
        RendererConfig config;
        // With these two names registered, a test can ask for another one to meet the unknown
        // picture case.
        config.pictures = {{"cash", {0.4f, 0.8f, 0.4f, 1}}, {"ring", {1, 1, 1, 1}}};
        ReadBinaryFile(kFontPath, config.font);  // without it texts are left out
        renderer.Init(config);
    }
    // Returns the object so that a test can still change its size, scale or parent before the
    // first draw.
    GameObject* Thing(MeshShape shape, Vector3 at, Color color = {0.5f, 0.5f, 0.5f, 1},
                      std::string material = {}) {
        GameObject* go = world.CreateObject("Thing");
        go->transform.SetPosition(at);
        auto* look = go->AddComponent<Look>();
        look->shape = shape;
        look->color = color;
        look->material = std::move(material);
        return go;
    }
    // Advances time by one frame and then renders. Tests that must hold time still call Render
    // themselves.
    void Draw() {
        world.Tick(kFrame);
        renderer.Render(world);
    }
    // Counts calls of the latest frame only, since the device drops its draws when a frame begins.
    size_t Count(Kind kind) const {
        return static_cast<size_t>(
            std::count_if(device.draws.begin(), device.draws.end(),
                          [kind](const RecordingDevice::Draw& d) { return d.kind == kind; }));
    }

    World world;
    // The device has to be declared before the renderer, which is constructed on it and is
    // destroyed first.
    RecordingDevice device;
    Renderer renderer;
};

TEST_F(RendererTest, LooksAreDrawnOneCallPerMeshAndMaterialWithBlendedOnesLast) {
    // The ten boxes differ in colour and still share a batch, because colour travels with each
    // instance.
    for (int i = 0; i < 10; ++i)
        Thing(MeshShape::Box, {0.4f * static_cast<float>(i) - 2, 0, 0},
              {0.1f * static_cast<float>(i), 0.2f, 0.3f, 1});
    for (int i = 0; i < 5; ++i) Thing(MeshShape::Sphere, {0, 1, static_cast<float>(i)});
    for (int i = 0; i < 3; ++i)
        Thing(MeshShape::Box, {0, 2, static_cast<float>(i)}, {0.4f, 0.8f, 0.4f, 1}, "money");
    // An alpha of 0.6 makes this box blended, so it gets a batch of its own although it shares the
    // box mesh.
    Thing(MeshShape::Box, {3, 0, 3}, {0.5f, 0.8f, 1, 0.6f});  // glass
    Draw();
    ASSERT_EQ(renderer.Batches().size(), 4u);
    EXPECT_EQ(Count(Kind::Meshes), 4u);
    EXPECT_EQ(Count(Kind::Shadows), 1u);
    EXPECT_EQ(renderer.Stats().drawCalls, static_cast<int>(device.draws.size()));
    // 10 boxes, 5 spheres, 3 money boxes and 1 glass box make 19 instances.
    EXPECT_EQ(device.instances.size(), 19u);
    // Three opaque batches take draws 0 to 2 and the shadows take 3, so the glass is draw 4. That
    // index equals the number of mesh draws.
    EXPECT_TRUE(device.draws[Count(Kind::Meshes)].kind == Kind::Meshes &&
                device.draws[Count(Kind::Meshes)].blended)
        << "the glass comes after the shadows, over everything opaque";
    EXPECT_EQ(device.meshes.size(), 2u) << "a box and a sphere, each made once";
    // The money material shows the cash picture; the others the clear texel (their colour).
    const AtlasRegion* cash = renderer.Picture("cash");
    ASSERT_NE(cash, nullptr);
    int withPicture = 0;
    for (const MeshInstance& m : device.instances)
        withPicture += m.uvRect == Vector4(cash->uvMin, cash->uvMax);
    EXPECT_EQ(withPicture, 3);
    Draw();
    EXPECT_EQ(device.meshes.size(), 2u) << "meshes are kept between frames";
}

TEST_F(RendererTest, FloorsAreDrawnAfterWhatStandsOnThemAndTheSmallestFirst) {
    auto plane = [&](Vector3 size, Vector3 at) {
        Thing(MeshShape::Plane, at)->GetComponent<Look>()->size = size;
    };
    plane({100, 0, 100}, {0, -0.02f, 0});  // the ground, made first
    plane({2, 0, 2}, {1, 0, 1});           // a spot
    plane({20, 0, 20}, {0, 0, 0});         // a tiled shop floor
    Thing(MeshShape::Box, {0, 0.5f, 0});
    Draw();
    const std::span<const Renderer::Batch> b = renderer.Batches();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].mesh.shape, MeshShape::Box);
    EXPECT_EQ(b[1].mesh.shape, MeshShape::Plane);
    // The 20 by 20 floor gets a tiled mesh and thus its own batch. The 2 by 2 spot and the 100 by
    // 100 ground both use the plain plane and share one.
    EXPECT_GT(b[1].mesh.px, 0) << "the tiled floor";
    ASSERT_EQ(b[2].count, 2u) << "plain planes: the spot, then the ground";
    // For an object that is not turned, row0.x is its width. The spot must precede the ground
    // although the ground was created first.
    EXPECT_FLOAT_EQ(renderer.Instances()[b[2].first].row0.x, 2);
    EXPECT_FLOAT_EQ(renderer.Instances()[b[2].first + 1].row0.x, 100);
}

TEST_F(RendererTest, LooksOutOfTheCamerasSightAreLeftOut) {
    Thing(MeshShape::Box, {0, 0, 0});
    Thing(MeshShape::Box, {50, 0, 0});   // far to the right
    Thing(MeshShape::Box, {0, 0, -30});  // behind the camera
    // This box reaches from 3.8 to 5.8, across the edge of the view. It has to stay, so culling
    // must consider an object's extent and not drop what is partly visible.
    Thing(MeshShape::Box, {4.8f, 0, 0})->GetComponent<Look>()->size = {2, 1, 1};  // half in sight
    Draw();
    EXPECT_EQ(device.instances.size(), 2u);
    EXPECT_EQ(renderer.Stats().culled, 2u);
}

TEST_F(RendererTest, SwitchedOffAndShrunkToNothingObjectsAreNotDrawn) {
    Thing(MeshShape::Box, {0, 0, 0});
    Thing(MeshShape::Box, {1, 0, 0})->SetActive(false);
    Thing(MeshShape::Box, {2, 0, 0})->transform.SetLocalScale(Vector3(0.0f));
    GameObject* parent = world.CreateObject("Off");
    parent->SetActive(false);
    // The sphere itself is active; its parent being switched off is enough to hide it.
    Thing(MeshShape::Sphere, {3, 0, 0})->transform.SetParent(&parent->transform);
    Draw();
    EXPECT_EQ(device.instances.size(), 1u);
}

TEST_F(RendererTest, AWalkerBobsWithItsWalkCycleAndStandsStillWhenIdle) {
    GameObject* walker = world.CreateObject("Walker");
    auto* anim = walker->AddComponent<Animator>();
    AddLookPart(*walker, "Body", MeshShape::Capsule, {0.7f, 1.7f, 0.7f}, {0.3f, 0.5f, 0.8f, 1},
                {0, 0.85f, 0});
    Draw();
    // row1.w is the height of the instance's centre in the world.
    const float restY = device.instances[0].row1.w;
    EXPECT_FLOAT_EQ(restY, 0.85f);
    anim->SetFloat("speed", 3.0f);  // full stride; phase 0 is the top of the step
    // Rendered without a tick, so the walk stays at phase 0 and the speed is the only change.
    renderer.Render(world);
    EXPECT_GT(device.instances[0].row1.w, restY + 0.03f);
    anim->SetFloat("speed", 0.0f);
    renderer.Render(world);
    // The height returns to exactly its resting value, so the bob must be worked out afresh for
    // each render and not added to the object's transform.
    EXPECT_FLOAT_EQ(device.instances[0].row1.w, restY);
}

TEST_F(RendererTest, LimbsSwingAgainstEachOtherWithTheWalkAndTheBodyBarelyLeans) {
    GameObject* walker = world.CreateObject("Walker");
    auto* anim = walker->AddComponent<Animator>();
    AddLookPart(*walker, "Torso", MeshShape::Box, {0.5f, 0.6f, 0.3f}, {0.3f, 0.5f, 0.8f, 1},
                {0, 1.1f, 0});
    for (float phase : {0.0f, 0.5f}) {
        GameObject* leg = AddLookPart(*walker, "Leg", MeshShape::Capsule, {0.2f, 0.9f, 0.2f},
                                      {0.2f, 0.2f, 0.3f, 1}, {0, 0.9f, 0});
        // The leg is 0.9 long, so moving its look down by half of that puts the upper end at the
        // object's origin. Rotating the object then swings the leg about the hip.
        leg->GetComponent<Look>()->offset = {0, -0.45f, 0};  // hangs from the hip
        auto* limb = leg->AddComponent<Limb>();
        limb->swing = 30;
        // Phases half a cycle apart make the two legs swing in opposite directions.
        limb->phase = phase;
    }
    // row2.w is the position of the leg's centre along z, the direction of the walk.
    auto legZ = [&](size_t i) { return device.instances[i].row2.w; };
    renderer.Render(world);
    ASSERT_EQ(device.instances.size(), 3u);
    // The capsule batch comes after the box batch: the legs are instances 1 and 2.
    EXPECT_FLOAT_EQ(legZ(1), 0) << "a standing figure's legs hang straight";
    EXPECT_FLOAT_EQ(legZ(2), 0);
    anim->SetFloat("speed", 3.0f);  // full stride
    anim->AdvanceWalk(1.0f / 6);    // half a step: a quarter cycle, the legs spread furthest
    renderer.Render(world);
    // The leg's centre hangs 0.45 below the hip, so a swing of 30 degrees carries it 0.45 × 0.5 =
    // 0.225 forward or back.
    const float reach = 0.45f * std::sin(30 * kDeg2Rad);
    EXPECT_NEAR(std::abs(legZ(1)), reach, 0.03f);
    EXPECT_NEAR(legZ(1), -legZ(2), 0.06f)
        << "one leg forward, the other back (the lean moves both)";
    // The torso's up axis stays within a few degrees of upright.
    const Vector3 up = Normalized(Vector3(device.instances[0].row0.y, device.instances[0].row1.y,
                                          device.instances[0].row2.y));
    // `up` is the second column of the instance matrix. It also carries the torso's height of 0.6,
    // which normalizing removes before the angle is compared.
    EXPECT_GT(up.y, std::cos(5 * kDeg2Rad));
}

TEST_F(RendererTest, ShadowsLieUnderCastersAndFadeWithTheirHeight) {
    Thing(MeshShape::Box, {2, 0.5f, 3});
    // A box of size 1 centred at 0.8 has its bottom at 0.8 - 0.5 = 0.3.
    Thing(MeshShape::Box, {-2, 0.8f, 3});  // its bottom 0.3 above the floor
    Thing(MeshShape::Box, {0, 5, 0});      // too high to shade the floor
    Thing(MeshShape::Plane, {0, 0, 0});    // floors cast none
    Thing(MeshShape::Box, {0, 0.5f, 8})->GetComponent<Look>()->castShadow = false;
    Draw();
    const std::span<const ShadowInstance> s = renderer.Shadows();
    ASSERT_EQ(s.size(), 2u);
    // A shadow lies on the floor, so placement.y holds the caster's z. placement.z is half the
    // box's width.
    EXPECT_FLOAT_EQ(s[0].placement.x, 2);
    EXPECT_FLOAT_EQ(s[0].placement.y, 3);
    EXPECT_FLOAT_EQ(s[0].placement.z, 0.5f);
    EXPECT_GT(s[0].shape.w, s[1].shape.w) << "the one on the floor is darker";
}

TEST_F(RendererTest, WithAShadowMapCastersAreDrawnIntoItOnceAMeshAndFloorsReceiveIt) {
    // The renderer was set up in the fixture's constructor while this was still false, so it has
    // to ask for support after Init for the map to be used here.
    device.shadowMaps = true;
    for (int i = 0; i < 4; ++i)
        Thing(MeshShape::Box, {static_cast<float>(i) - 2, 0.5f, 2},
              {0.2f * static_cast<float>(i), 0.3f, 0.3f, 1});
    Thing(MeshShape::Box, {2, 0.5f, 4}, {0.4f, 0.8f, 0.4f, 1}, "money");  // another batch
    Thing(MeshShape::Sphere, {0, 1, 3});
    Thing(MeshShape::Sphere, {1, 1, 3});
    Thing(MeshShape::Plane, {0, 0, 2})->GetComponent<Look>()->size = {30, 0, 30};
    Thing(MeshShape::Box, {-1, 0.5f, 5})->GetComponent<Look>()->castShadow = false;
    Thing(MeshShape::Box, {0, 0.5f, -8.6f});  // just below the view: its shadow reaches in
    Thing(MeshShape::Box, {50, 0.5f, 0});     // far away: nothing of it shows
    Draw();
    EXPECT_EQ(Count(Kind::Shadows), 0u) << "no blobs beside the map";
    // Casters are grouped by mesh alone. The money box has its own batch in the scene but joins
    // the other boxes in the map.
    ASSERT_EQ(Count(Kind::Casters), 2u) << "a box and a sphere, whatever their materials";
    EXPECT_EQ(device.draws[0].kind, Kind::Casters) << "the map is drawn before the scene";
    EXPECT_EQ(device.draws[1].kind, Kind::Casters);
    // Four boxes, the money box, two spheres and the box just below the view make 8. The floor,
    // the box with castShadow off and the far box are not among them.
    EXPECT_EQ(renderer.Stats().casters, 8u);
    // The box below the view counts here and as a caster: being out of sight does not by itself
    // keep an object out of the map.
    EXPECT_EQ(renderer.Stats().culled, 2u);
    EXPECT_EQ(renderer.Stats().drawCalls, static_cast<int>(device.draws.size()));
    ASSERT_EQ(renderer.Batches().back().mesh.shape, MeshShape::Plane);
    // Floors come last among the batches, so the last mesh id tells the floor's draw from the
    // others.
    const int floorMesh = renderer.Batches().back().meshId;
    for (const RecordingDevice::Draw& d : device.draws) {
        if (d.kind != Kind::Meshes) continue;
        EXPECT_EQ(d.shadowed, d.mesh == floorMesh) << "only the floor receives the map";
    }
    // The map covers the ground in sight, the point under the view's centre among it.
    const ShadowMapSetup& map = renderer.Setup().shadowMap;
    EXPECT_TRUE(map.enabled);
    EXPECT_LT(map.rect.x, 0.0f);
    EXPECT_GT(map.rect.x + map.rect.z, 0.0f);
    EXPECT_LT(map.rect.y, 0.0f);
    EXPECT_GT(map.rect.y + map.rect.w, 0.0f);
    // The light's direction has to lead down towards the ground.
    EXPECT_LT(map.toGround.y, 0.0f);

    // The cheaper look on demand: blobs, and nothing drawn into a map.
    renderer.UseShadowMap(false);
    Draw();
    EXPECT_EQ(Count(Kind::Casters), 0u);
    EXPECT_EQ(Count(Kind::Shadows), 1u);
    EXPECT_FALSE(renderer.Setup().shadowMap.enabled);
    for (const Renderer::Batch& b : renderer.Batches()) EXPECT_FALSE(b.shadowed);
}

TEST_F(RendererTest, ParticlesAreDrawnAsCardsWithTheirColours) {
    GameObject* go = world.CreateObject("Confetti");
    auto* burst = go->AddComponent<ParticleBurst>();
    burst->count = 25;
    // With a single colour to choose from, the first instance's colour is known exactly.
    burst->colors = {{1, 0.2f, 0.2f, 1}};
    burst->Play();
    Draw();
    EXPECT_EQ(renderer.Stats().particles, 25u);
    // The scene has no looks, so these instances are the particles alone.
    EXPECT_EQ(device.instances.size(), 25u);
    EXPECT_EQ(device.instances[0].color, (Color{1, 0.2f, 0.2f, 1}));
}

TEST_F(RendererTest, TheInterfaceIsOneRunOfQuadsPerSpaceAndClipWithGroupAlphaApplied) {
    Canvas* hud = ScreenCanvas(*world.ActiveScene(), "HUD");
    Image* panel = UIImage(*world.ActiveScene(), hud->gameObject, "Panel", {0.5f, 0.5f}, {0, 0},
                           {200, 100}, {1, 1, 1, 0.8f});
    panel->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    UIImage(*world.ActiveScene(), hud->gameObject, "Icon", {0.5f, 0.5f}, {0, 200}, {50, 50},
            {1, 1, 1, 1}, "cash");
    Image* view = UIImage(*world.ActiveScene(), hud->gameObject, "View", {0.5f, 0.5f}, {0, -300},
                          {300, 200}, {0, 0, 0, 1});
    // The mask clips the view's children and not the view itself, which is why the view stays in
    // the unclipped run and the row forms its own.
    view->gameObject->AddComponent<RectMask2D>();
    UIImage(*world.ActiveScene(), view->gameObject, "Row", {0.5f, 0.5f}, {0, 0}, {280, 60},
            {1, 0, 0, 1});
    WorldText(*world.ActiveScene(), nullptr, "Price", {0, 1, 0}, "$80", 0.7f, {1, 1, 1, 1});
    Draw();
    // Panel, icon, view and row are four rectangles of two triangles, six vertices each. The
    // letters of the price come on top of these 24.
    ASSERT_GE(device.quads.size(), 6u * 4);
    std::vector<std::pair<QuadSpace, bool>> runs;
    for (const RecordingDevice::Draw& d : device.draws)
        if (d.kind == Kind::Quads) runs.emplace_back(d.space, d.clipped);
    // World texts first (CollectDrawList order), the screen items, the clipped row alone.
    const std::vector<std::pair<QuadSpace, bool>> want = {
        {QuadSpace::World, false}, {QuadSpace::Screen, false}, {QuadSpace::Screen, true}};
    EXPECT_EQ(runs, want);
    // The panel's quad, first on the screen, is laid out in screen pixels around the centre
    // of 720 × 1280, faded by its group.
    const size_t panelFirst = renderer.QuadDraws()[1].first;
    EXPECT_EQ(device.quads[panelFirst].color[3], 102) << "0.8 × the group's 0.5 of 255";
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = panelFirst; i < panelFirst + 6; ++i) {
        lo = std::min(lo, device.quads[i].position.x);
        hi = std::max(hi, device.quads[i].position.x);
    }
    // The panel is 200 wide around 720 / 2 = 360, so it reaches from 260 to 460.
    EXPECT_FLOAT_EQ(lo, 260);
    EXPECT_FLOAT_EQ(hi, 460);
}

TEST_F(RendererTest, ARadialFillIsAWedgeOfItsPictureAndAnEmptyOneDrawsNothing) {
    Canvas* hud = ScreenCanvas(*world.ActiveScene(), "HUD");
    Image* ring = UIImage(*world.ActiveScene(), hud->gameObject, "Ring", {0.5f, 0.5f}, {0, 0},
                          {100, 100}, {0.3f, 0.9f, 0.4f, 1}, "ring");
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillAmount = 0.25f;
    Draw();
    // A full turn has 48 wedges, so a quarter needs 12 triangles of three vertices, 36 in all.
    ASSERT_EQ(device.quads.size(), 12u * 3) << "a quarter turn in 48ths";
    for (const QuadVertex& v : device.quads) {
        // The ring's centre is at (360, 640), half of 720 by 1280.
        EXPECT_LE(v.position.x, 360 + 1e-3f);  // from the bottom, clockwise: the lower-left quarter
        EXPECT_LE(v.position.y, 640 + 1e-3f);
    }
    ring->fillAmount = 0;
    renderer.Render(world);
    // The renderer's own vertices are checked here, because the device keeps its last upload when
    // nothing new arrives.
    EXPECT_TRUE(renderer.QuadVertices().empty());
    EXPECT_EQ(Count(Kind::Quads), 0u);
}

TEST_F(RendererTest, AnUnknownPictureIsAPlainRectangleWithOneLine) {
    Canvas* hud = ScreenCanvas(*world.ActiveScene(), "HUD");
    UIImage(*world.ActiveScene(), hud->gameObject, "A", {0.5f, 0.5f}, {0, 0}, {10, 10},
            {1, 1, 1, 1}, "pineapple");
    UIImage(*world.ActiveScene(), hud->gameObject, "B", {0.5f, 0.5f}, {0, 50}, {10, 10},
            {1, 1, 1, 1}, "pineapple");
    ScopedLogCapture log;
    Draw();
    Draw();
    // Two images over two frames ask for the missing picture four times, yet the line is logged
    // once.
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "render: no picture named 'pineapple'; drawn as a plain rectangle"});
    const AtlasRegion& white = renderer.Atlas().White();
    // A plain rectangle still samples the atlas, so each corner has to stay within the white
    // region.
    for (const QuadVertex& v : device.quads) {
        EXPECT_GE(v.uv.x, white.uvMin.x);
        EXPECT_LE(v.uv.x, white.uvMax.x);
        EXPECT_GE(v.uv.y, white.uvMin.y);
        EXPECT_LE(v.uv.y, white.uvMax.y);
    }
}

TEST(RendererShop, TheFirstShopWithEveryShelfDrawsInFewerThanFortyCalls) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    // The scene gets a few frames to start before the managers' instances are used.
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    DataManager* data = DataManager::Instance;
    data->shelfUnlockNumber = kProductCount - 1;
    for (int i = 0; i < kProductCount; ++i) data->ShelfUnlocked(static_cast<ProductType>(i)) = true;
    // The unlocked shelves are saved before the scene loads again, so that the reloaded shop can
    // start with them.
    SaveManager::Instance->SaveData();
    world.LoadSceneNow(1);
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    RecordingDevice device;
    Renderer renderer(device);
    // The capture has to begin before Init, which is where a missing font would be reported.
    ScopedLogCapture log;  // the font may be missing on a bare machine; nothing else may complain
    renderer.Init(GameRendererConfig());
    renderer.Render(world);
    EXPECT_LT(renderer.Stats().drawCalls, 40);
    // Drawn and culled looks together show that the shop is really filled. Without this and the
    // next check, an empty scene would pass the limit of 40 calls.
    EXPECT_GT(renderer.Stats().instances + renderer.Stats().culled, 150u);
    EXPECT_GT(renderer.Stats().instances, 40u);
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find("font"), std::string::npos) << line;
}

}  // namespace
}  // namespace sf
