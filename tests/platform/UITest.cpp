/*
 * Builds small interfaces in a World, changes fields or feeds in pointer events, and compares the
 * resulting rectangles, hits, draw items, text runs and callbacks with fixed numbers. The UITest
 * fixture holds the World and the helpers that make canvases, rectangles and images; ButtonTest
 * and ScrollTest add a ready-made button and list on top of it. Pointer input is queued first and
 * handled when the world ticks, whereas layout and hit queries are mostly made directly after a
 * change. Screen points count from the lower left with y upwards, on a 720 × 1280 screen unless a
 * test sets another size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/SceneDump.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

// One fiftieth of a second in ticks, the step used for each simulated frame.
constexpr int64_t kFrame = kTicksPerSecond / 50;

// Uses non-fatal checks, so a wrong rectangle reports each side that is off instead of stopping at
// the first. The default tolerance absorbs float rounding from scaling; a rectangle placed a whole
// pixel wrong still fails.
void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

// Left at its defaults, this describes a 100 × 100 box centred on its parent, so a test sets just
// the fields it cares about. With the two anchors apart, size is added to the anchor span instead
// of being the whole size, and may be negative.
struct RectDef {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 position{0.0f};
    Vector2 size{100.0f};
};

// Records what the event system sends, with the positions.
class PointerRecorder : public Component, public PointerHandler {
public:
    // Entries stand in order of arrival, for example "Drag 300,900", so a test can compare the
    // whole sequence at once.
    std::vector<std::string> log;
    void OnPointerDown(const PointerEventData& e) override { Add("Down", e); }
    void OnBeginDrag(const PointerEventData& e) override { Add("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Add("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Add("EndDrag", e); }
    void OnPointerUp(const PointerEventData& e) override { Add("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Add("Click", e); }

private:
    // The casts cut off fractions, which keeps the entries short and exactly comparable. Positions
    // that differ by less than a pixel can therefore look the same in the log.
    void Add(const char* what, const PointerEventData& e) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)) +
                      "," + std::to_string(static_cast<int>(e.position.y)));
    }
};

// The test framework makes a new fixture for each test, so every test starts with its own World
// and no objects, input or screen size carry over from another.
class UITest : public ::testing::Test {
protected:
    // The canvas comes out in screen mode; tests that want a world canvas change renderMode
    // afterwards. A higher sortingOrder puts it above other screen canvases, whatever the order
    // they were made in.
    Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* go = world.CreateObject(name);
        go->AddComponent<RectTransform>();
        Canvas* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // Takes any component as the parent and attaches to its object, so a canvas, a rectangle or an
    // image can be passed directly. Fields are written straight to the RectTransform with no tick,
    // so the position is whatever the layout gives when it is next read.
    RectTransform* MakeRect(Component* parent, const char* name, const RectDef& d) {
        GameObject* go = world.CreateObject(name, parent->gameObject);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = d.anchorMin;
        rt->anchorMax = d.anchorMax;
        rt->pivot = d.pivot;
        rt->anchoredPosition = d.position;
        rt->sizeDelta = d.size;
        return rt;
    }
    // A fixed-size image with its lower-left corner at a canvas point (canvas units).
    Image* MakeImage(Component* parent, const char* name, Vector2 lowerLeft, Vector2 size) {
        // Anchors and pivot all at the parent's lower-left corner make the anchored position the
        // image's own corner. Under a nested parent the point counts from that parent's corner:
        // {150, 150} inside an image at {100, 0} lands at {250, 150}.
        RectDef d;
        d.anchorMin = d.anchorMax = d.pivot = Vector2(0.0f);
        d.position = lowerLeft;
        d.size = size;
        return MakeRect(parent, name, d)->gameObject->AddComponent<Image>();
    }
    // Gives the event a frame of its own, so checks after the call see its full effect. Events
    // that must share a frame have to be queued by hand before a single tick.
    void Pointer(PointerPhase phase, Vector2 at, int id = 0) {
        world.input.QueuePointer({phase, at, id});
        world.Tick(kFrame);
    }
    // Down and up arrive in the same frame, which checks that a press too quick to span two frames
    // still counts.
    void Tap(Vector2 at) {
        world.input.QueuePointer({PointerPhase::Down, at, 0});
        world.input.QueuePointer({PointerPhase::Up, at, 0});
        world.Tick(kFrame);
    }
    // Asks for the hit at once, without a tick, so it reflects changes made just before. A miss
    // gives "none", which keeps comparisons readable and avoids reading the name of a null object.
    std::string HitName(Vector2 at) {
        GameObject* hit = world.UI().RaycastTop(at);
        return hit ? hit->name : "none";
    }

    World world;
};

// ---------------------------------------------------------------- layout

TEST_F(UITest, AnchorsAndPivotsPlaceRectanglesOnAScreenCanvasAndFollowAResize) {
    Canvas* canvas = MakeCanvas();
    // Anchors at opposite corners span the whole parent, so the size is the parent's plus the
    // delta: 720 - 40 = 680 wide and 1280 - 40 = 1240 high at the reference size.
    RectDef stretch;
    stretch.anchorMin = {0, 0};
    stretch.anchorMax = {1, 1};
    stretch.size = {-40, -40};  // a 20-unit margin all round
    RectTransform* panel = MakeRect(canvas, "Panel", stretch);
    RectDef corner;
    // Pinned to the upper right: the pivot sits at 720 - 10 = 710 and 1280 - 10 = 1270, and the
    // box reaches back from there to 610 and 1220.
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.position = {-10, -10};
    corner.size = {100, 50};
    RectTransform* close = MakeRect(canvas, "Close", corner);
    RectDef bottomLeft;
    bottomLeft.anchorMin = bottomLeft.anchorMax = bottomLeft.pivot = {0, 0};
    bottomLeft.position = {5, 5};
    bottomLeft.size = {60, 40};
    // A child of the panel, not of the canvas, so the panel's margin adds to its own offset: 20 +
    // 5 = 25.
    RectTransform* inner = MakeRect(panel, "Inner", bottomLeft);
    RectDef halfWidth;
    halfWidth.anchorMin = {0, 0.5f};
    halfWidth.anchorMax = {0.5f, 0.5f};
    // A width of 0 means exactly the anchor span, half of the panel's 680 units, so 340. The
    // vertical anchors coincide, so 80 is the full height, centred on the panel's middle at 640:
    // from 600 to 680.
    halfWidth.size = {0, 80};
    RectTransform* half = MakeRect(panel, "Half", halfWidth);

    // The four rectangles are expected in screen pixels, after the canvas scale has been applied.
    struct Case {
        int width, height;
        float match;
        Rect panel, close, inner, half;
    };
    const Case cases[] = {
        // The reference size: canvas units are pixels.
        {720,
         1280,
         0,
         {20, 20, 680, 1240},
         {610, 1220, 100, 50},
         {25, 25, 60, 40},
         {20, 600, 340, 80}},
        // Half again as large each way: everything scales by 1.5.
        {1080,
         1920,
         0,
         {30, 30, 1020, 1860},
         {915, 1830, 150, 75},
         {37.5f, 37.5f, 90, 60},
         {30, 900, 510, 120}},
        // Twice as wide, following the width: scale 2, the canvas is 720 × 640 units.
        {1440,
         1280,
         0,
         {40, 40, 1360, 1200},
         {1220, 1160, 200, 100},
         {50, 50, 120, 80},
         {40, 560, 680, 160}},
        // The same screen following the height: scale 1, the canvas is 1440 × 1280 units.
        {1440,
         1280,
         1,
         {20, 20, 1400, 1240},
         {1330, 1220, 100, 50},
         {25, 25, 60, 40},
         {20, 600, 700, 80}},
    };
    // One canvas goes through all sizes in turn with no tick between, so reading a rectangle has
    // to take in the new screen size and match value by itself. A layout kept from the previous
    // case would fail from the second round on.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        world.screen.width = c.width;
        world.screen.height = c.height;
        canvas->matchWidthOrHeight = c.match;
        const Rect p = panel->ScreenRect();
        ExpectRect(p, c.panel.x, c.panel.y, c.panel.width, c.panel.height);
        const Rect b = close->ScreenRect();
        ExpectRect(b, c.close.x, c.close.y, c.close.width, c.close.height);
        const Rect i = inner->ScreenRect();
        ExpectRect(i, c.inner.x, c.inner.y, c.inner.width, c.inner.height);
        const Rect h = half->ScreenRect();
        ExpectRect(h, c.half.x, c.half.y, c.half.width, c.half.height);
        // Local rectangles are in canvas units, relative to the pivot.
        ExpectRect(close->Rect(), -100, -50, 100, 50);
    }
}

// At scale 1.5 the anchored point is 720 - 100 = 620 units across, which is 930 pixels or 1080 -
// 150. The scale also has to show in the transform, as objects placed by world position rely on
// pixels and units being related this way.
TEST_F(UITest, ScreenCanvasWorldUnitsAreScreenPixels) {
    world.screen = {1080, 1920, 96};
    Canvas* canvas = MakeCanvas();
    RectDef d;
    d.anchorMin = d.anchorMax = {1, 0};
    d.position = {-100, 100};
    RectTransform* rt = MakeRect(canvas, "Badge", d);
    world.Tick(kFrame);  // the canvas lays out its tree once a frame
    EXPECT_NEAR(rt->transform().Position().x, 1080 - 150, 1e-3f);
    EXPECT_NEAR(rt->transform().Position().y, 150, 1e-3f);
    EXPECT_NEAR(rt->transform().LossyScale().x, 1.5f, 1e-6f);
}

// Position can be written from two sides, and the anchored position must follow a write to the
// transform. The pivot at {500, 1000} lies 220 left of and 280 below the upper right corner at
// {720, 1280}. After the resize the same offsets scale by 1.5, so the pivot moves to {750, 1500}.
TEST_F(UITest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesAResize) {
    Canvas* canvas = MakeCanvas();
    RectDef d;
    d.anchorMin = d.anchorMax = d.pivot = {1, 1};
    RectTransform* rt = MakeRect(canvas, "Box", d);
    rt->Rect();
    rt->transform().SetPosition({500, 1000, 0});  // as a tween or the joystick would
    ExpectRect(rt->ScreenRect(), 400, 900, 100, 100);
    EXPECT_NEAR(rt->anchoredPosition.x, -220, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -280, 1e-3f);
    world.screen = {1080, 1920, 96};  // the anchored position holds in canvas units
    ExpectRect(rt->ScreenRect(), 600, 1350, 150, 150);
}

// The anchors span half of 720 units across, so a width of 100 needs a delta of 100 - 360 = -260.
// Vertically they coincide, so the delta and the height are both 30.
TEST_F(UITest, SetSizeWithCurrentAnchorsGivesTheSizeWhateverTheAnchorSpan) {
    Canvas* canvas = MakeCanvas();
    RectDef d;
    d.anchorMin = {0, 0.5f};
    d.anchorMax = {0.5f, 0.5f};
    RectTransform* rt = MakeRect(canvas, "Bar", d);
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 30);
    EXPECT_NEAR(rt->sizeDelta.x, 100 - 360, 1e-3f);
    EXPECT_NEAR(rt->Size().x, 100, 1e-3f);
    EXPECT_NEAR(rt->Size().y, 30, 1e-3f);
}

// Scaled by 2, the lower-left corner is {-200, -100} from the centre; a quarter turn anticlockwise
// takes it to {100, -200}. The screen rectangle is the upright box round the turned corners, so
// the 400 × 200 shape reports 200 wide and 400 high.
TEST_F(UITest, RotatedAndScaledRectanglesReportTheirWorldCorners) {
    Canvas* canvas = MakeCanvas();
    RectDef d;
    d.size = {200, 100};
    RectTransform* rt = MakeRect(canvas, "Turned", d);
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    rt->transform().SetLocalScale({2, 2, 1});
    const auto corners = rt->WorldCorners();
    // Bottom-left of the rectangle turns to the lower right of the centre.
    EXPECT_NEAR(corners[0].x, 360 + 100, 1e-3f);
    EXPECT_NEAR(corners[0].y, 640 - 200, 1e-3f);
    ExpectRect(rt->ScreenRect(), 260, 440, 200, 400);
}

// A world canvas takes its size from its own sizeDelta, not from the screen, and its units are
// world units. It stands straight ahead of a camera at the origin, so its centre falls on the
// middle of the screen. Its width in pixels depends on the camera's view, hence the loose check on
// it.
TEST_F(UITest, AWorldCanvasLivesInItsObjectsPlaneAndReachesTheScreenThroughTheCamera) {
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("Board");
    canvas->renderMode = RenderMode::WorldSpace;
    RectTransform* root = canvas->rectTransform();
    root->sizeDelta = {4, 2};
    canvas->transform().SetPosition({0, 0, 10});
    ExpectRect(root->Rect(), -2, -1, 4, 2);
    const auto corners = root->WorldCorners();
    EXPECT_NEAR(corners[2].x, 2, 1e-5f);
    EXPECT_NEAR(corners[2].y, 1, 1e-5f);
    EXPECT_NEAR(corners[2].z, 10, 1e-5f);
    const Rect s = root->ScreenRect();
    EXPECT_NEAR(s.Center().x, 360, 1e-2f);
    EXPECT_NEAR(s.Center().y, 640, 1e-2f);
    EXPECT_GT(s.width, 0);
}

// ---------------------------------------------------------------- text

struct RunCase {
    const char* name;
    std::string text;
    // The visible characters with the recognised tags taken out. A sprite adds nothing here, so
    // "Tap <sprite=0> here" leaves two spaces side by side.
    std::string chars;
    std::vector<std::pair<std::string, Color>> runs;  // sprite runs as "<sprite=N>"
};

// A tag that cannot be read is not an error: its characters stay in the text with the current
// colour. Colours nest, so a close returns to the colour before it, while a close with nothing
// open disappears. A run ends when the colour changes, not at each tag, which is why a tag
// repeating the current colour makes no new run.
TEST(RichText, ParsesColourAndSpriteTagsAndShowsAnythingElseAsItStands) {
    const Color white{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    const Color green{0, 1, 0, 1};
    const Color clear{0, 0, 0, 0};
    const RunCase cases[] = {
        {"plain", "plain", "plain", {{"plain", white}}},
        {"empty", "", "", {}},
        {"colour run",
         "a<#FF0000FF>red</color>b",
         "aredb",
         {{"a", white}, {"red", red}, {"b", white}}},
        {"six digits", "<#00FF00>go", "go", {{"go", green}}},
        {"short form", "<#00F>b", "b", {{"b", blue}}},
        {"lower-case hex", "<#ff0000ff>r", "r", {{"r", red}}},
        {"colour= form", "<color=#0000FF>b</color>", "b", {{"b", blue}}},
        {"nesting",
         "<#FF0000FF>r<#0000FFFF>b</color>r</color>w",
         "rbrw",
         {{"r", red}, {"b", blue}, {"r", red}, {"w", white}}},
        {"unclosed colour runs to the end", "x<#0000FFFF>yz", "xyz", {{"x", white}, {"yz", blue}}},
        {"reveal", "Hel<#00000000>lo</color>", "Hello", {{"Hel", white}, {"lo", clear}}},
        {"sprite",
         "Tap <sprite=0> here",
         "Tap  here",
         {{"Tap ", white}, {"<sprite=0>", white}, {" here", white}}},
        {"sprite index", "<sprite=12>", "", {{"<sprite=12>", white}}},
        {"stray close dropped", "</color>stray", "stray", {{"stray", white}}},
        {"same colour merges", "ab<#FFFFFFFF>cd</color>", "abcd", {{"abcd", white}}},
        {"bad hex", "<#GG0000FF>x", "<#GG0000FF>x", {{"<#GG0000FF>x", white}}},
        {"bad length", "<#12345>x", "<#12345>x", {{"<#12345>x", white}}},
        {"unknown tag", "<b>bold</b>", "<b>bold</b>", {{"<b>bold</b>", white}}},
        {"no closing bracket", "a<b", "a<b", {{"a<b", white}}},
        {"empty tag", "<>", "<>", {{"<>", white}}},
        {"bad sprite",
         "<sprite=x><sprite=>",
         "<sprite=x><sprite=>",
         {{"<sprite=x><sprite=>", white}}},
        {"bracket before a tag", "<<#FF0000FF>x", "<x", {{"<", white}, {"x", red}}},
        {"named colour unsupported", "<color=red>x", "<color=red>x", {{"<color=red>x", white}}},
    };
    // Shared by all cases, so each parse must clear what the one before it left. The "empty" case
    // directly after "plain" would show a leftover run.
    ParsedText parsed;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParseRichText(c.text, white, white, parsed);
        EXPECT_EQ(parsed.chars, c.chars);
        // Fatal, because the loop below indexes both lists with one counter and a shorter result
        // would be read past its end.
        ASSERT_EQ(parsed.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const TextRun& run = parsed.runs[i];
            // A sprite number of zero or more marks a sprite run. Such a run has no characters of
            // its own, so its tag is rebuilt to compare it in the same way as text.
            const std::string got = run.sprite >= 0 ? "<sprite=" + std::to_string(run.sprite) + ">"
                                                    : std::string(parsed.RunText(run));
            EXPECT_EQ(got, c.runs[i].first) << "run " << i;
            EXPECT_EQ(run.color, c.runs[i].second) << "run " << i;
        }
    }
}

// The second argument colours plain text and the third colours sprites. The text's alpha
// multiplies into everything: the opaque red tag becomes 1 × 0.5 = 0.5 and the sprite 0.8 × 0.5 =
// 0.4, so fading a label fades its tagged parts and icons with it.
TEST(RichText, TheTextsAlphaFadesTaggedRunsAndSpritesToo) {
    ParsedText parsed;
    ParseRichText("<#FF0000FF>r</color><sprite=0>w", {1, 1, 1, 0.5f}, {0, 0, 0, 0.8f}, parsed);
    ASSERT_EQ(parsed.runs.size(), 3u);
    EXPECT_EQ(parsed.runs[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(parsed.runs[1].color, (Color{0, 0, 0, 0.4f}));
    EXPECT_EQ(parsed.runs[1].sprite, 0);
    EXPECT_EQ(parsed.runs[2].color, (Color{1, 1, 1, 0.5f}));
}

// The parsed runs must not go stale when the text or its alpha changes after an earlier read. Here
// both are changed between reads with no tick or refresh call.
TEST_F(UITest, ATextsRunsFollowItsTextAndColour) {
    Canvas* canvas = MakeCanvas();
    Text* text = MakeRect(canvas, "Label", {})->gameObject->AddComponent<Text>();
    text->text = "$<#FFD700FF>200</color>";
    EXPECT_EQ(text->PlainText(), "$200");
    EXPECT_EQ(text->text, "$<#FFD700FF>200</color>");  // kept exactly as written
    // The gold tag is fully opaque, so its run ends at 1 × 0.25, the same alpha as the untagged
    // dollar sign.
    text->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(text->Parsed().runs[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->Parsed().runs[1].color.a, 0.25f);
    text->text = "LVL 3";
    EXPECT_EQ(text->PlainText(), "LVL 3");
}

// ---------------------------------------------------------------- hits and drawing

TEST_F(UITest, TheTopmostRaycastTargetIsHit) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    MakeImage(high, "Banner", {0, 1000}, {720, 100});  // made first, sorted above
    // A covers 0 to 200 across and B covers 100 to 300, so they overlap from 100 to 200. The
    // points below are picked inside or outside that strip.
    Image* a = MakeImage(low, "A", {0, 0}, {200, 200});
    Image* b = MakeImage(low, "B", {100, 0}, {200, 200});
    Image* child = MakeImage(a, "AChild", {150, 150}, {20, 20});  // in A's space: 150 … 170
    Image* label = MakeImage(b, "Label", {0, 0}, {50, 50});
    label->raycastTarget = false;

    // Rules are tried one at a time on the same scene: sibling order, depth, raycastTarget, then
    // switching things off. The changes build on each other, so the order of the steps matters.
    EXPECT_EQ(HitName({50, 50}), "A");
    EXPECT_EQ(HitName({150, 50}), "B");   // the later sibling lies on top
    EXPECT_EQ(HitName({160, 160}), "B");  // B is above A and everything in A
    EXPECT_EQ(HitName({120, 10}), "B");   // the label lets pointers through
    EXPECT_EQ(HitName({400, 1050}), "Banner");
    EXPECT_EQ(HitName({400, 400}), "none");

    b->gameObject->SetActive(false);  // switched-off objects are not hit
    EXPECT_EQ(HitName({160, 160}), "AChild");
    b->gameObject->SetActive(true);
    CanvasGroup* group = b->gameObject->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // a group that lets pointers through
    EXPECT_EQ(HitName({160, 160}), "AChild");
    group->blocksRaycasts = true;
    b->SetEnabled(false);  // a switched-off image is not hit, its children still are
    EXPECT_EQ(HitName({150, 50}), "A");
    (void)child;

    high->sortingOrder = -1;  // now below the low canvas, but nothing overlaps there
    EXPECT_EQ(HitName({400, 1050}), "Banner");
    MakeImage(low, "Cover", {0, 1000}, {720, 100});
    EXPECT_EQ(HitName({400, 1050}), "Cover");
}

// The sorting orders are set the wrong way round on purpose, -10 for the screen canvas and 10 for
// the world one. Sorting order ranks canvases of the same kind, and the kind comes first for both
// hits and drawing.
TEST_F(UITest, ScreenCanvasesLieAboveWorldCanvases) {
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    Canvas* screen = MakeCanvas("Screen", -10);
    Image* hud = MakeImage(screen, "Hud", {300, 600}, {100, 100});
    Canvas* board = MakeCanvas("Board", 10);
    board->renderMode = RenderMode::WorldSpace;
    board->rectTransform()->sizeDelta = {4, 4};
    board->transform().SetPosition({0, 0, 10});
    board->gameObject->AddComponent<Image>();

    EXPECT_EQ(HitName({360, 640}), "Hud");
    Camera* camera = nullptr;
    hud->gameObject->SetActive(false);
    // The optional second argument receives the camera that the hit canvas was seen through, which
    // callers need to turn the screen point into a local one.
    EXPECT_EQ(world.UI().RaycastTop({360, 640}, &camera), board->gameObject);
    EXPECT_EQ(camera, Camera::Main(world));
    EXPECT_EQ(HitName({5, 5}), "none");  // outside the board's 4 × 4 units

    std::vector<UIDrawItem> draw;
    hud->gameObject->SetActive(true);
    world.UI().CollectDrawList(draw);
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw[0].canvas, board);  // world canvases draw first, below
    EXPECT_EQ(draw[1].graphic, hud);
}

// Items come out back to front: lower canvas first, parent before children, earlier sibling before
// later. Each item carries its final alpha and clip rectangle.
TEST_F(UITest, TheDrawListIsInSortingAndHierarchyOrderWithGroupAlphaAndClips) {
    Canvas* top = MakeCanvas("Top", 1);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Image* t = MakeImage(top, "T", {0, 0}, {10, 10});
    Image* parent = MakeImage(bottom, "P", {0, 0}, {300, 300});
    Image* first = MakeImage(parent, "First", {0, 0}, {10, 10});
    Image* second = MakeImage(parent, "Second", {250, 250}, {100, 100});
    // The group fades the parent's own image and everything below it, while the mask limits the
    // children to the parent's 300 × 300 rectangle.
    parent->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    parent->gameObject->AddComponent<RectMask2D>();
    CanvasGroup* inner = second->gameObject->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;

    std::vector<UIDrawItem> draw;
    world.UI().CollectDrawList(draw);
    ASSERT_EQ(draw.size(), 4u);
    EXPECT_EQ(draw[0].graphic, parent);
    EXPECT_EQ(draw[1].graphic, first);
    EXPECT_EQ(draw[2].graphic, second);
    EXPECT_EQ(draw[3].graphic, t);
    EXPECT_FLOAT_EQ(draw[1].alpha, 0.5f);
    // Nested groups multiply: 0.5 from the parent times 0.5 of its own.
    EXPECT_FLOAT_EQ(draw[2].alpha, 0.25f);
    EXPECT_FLOAT_EQ(draw[3].alpha, 1.0f);
    EXPECT_TRUE(draw[2].clipped);
    ExpectRect(draw[2].clipRect, 0, 0, 300, 300);
    // The part of Second beyond the mask is not hit.
    EXPECT_EQ(HitName({280, 280}), "Second");
    EXPECT_EQ(HitName({320, 320}), "none");
    // With the parent's group ignored, only the object's own 0.5 remains.
    inner->ignoreParentGroups = true;
    // The same vector is passed again, so the call must replace its contents. If it appended,
    // index 2 would still hold the old item with alpha 0.25.
    world.UI().CollectDrawList(draw);
    EXPECT_FLOAT_EQ(draw[2].alpha, 0.5f);
}

// ---------------------------------------------------------------- buttons

class ButtonTest : public UITest {
protected:
    // The button fills 100 to 300 across and 100 to 200 up. No graphic is assigned to it here, so
    // it has to pick up the image on its own object.
    void SetUp() override {
        canvas = MakeCanvas();
        image = MakeImage(canvas, "Buy", {100, 100}, {200, 100});
        button = image->gameObject->AddComponent<Button>();
        button->onClick.Subscribe(this, [this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// The click is counted when the pointer lifts, not when it goes down, and small moves on the
// button keep the press alive. The tap at {299, 199} lands just inside the far corner.
TEST_F(ButtonTest, APressIsDownThenUpOnTheSameButton) {
    EXPECT_EQ(button->targetGraphic, image);
    Pointer(PointerPhase::Down, {150, 150});
    EXPECT_TRUE(button->IsHeldDown());
    EXPECT_EQ(button->Tint(), button->pressedColor);
    EXPECT_EQ(clicks, 0);
    Pointer(PointerPhase::Move, {160, 140});  // moving about on it is fine
    Pointer(PointerPhase::Up, {160, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsHeldDown());
    Tap({299, 199});
    EXPECT_EQ(clicks, 2);
}

// A click needs both ends of the gesture on the button. Each half is tried alone, and neither may
// count.
TEST_F(ButtonTest, DraggingOffTheButtonBeforeLiftingCancels) {
    Pointer(PointerPhase::Down, {150, 150});
    Pointer(PointerPhase::Move, {500, 500});
    Pointer(PointerPhase::Up, {500, 500});
    EXPECT_EQ(clicks, 0);
    // Going down elsewhere and lifting on the button is no press either.
    Pointer(PointerPhase::Down, {500, 500});
    Pointer(PointerPhase::Up, {150, 150});
    EXPECT_EQ(clicks, 0);
}

// A press from code goes through the same conditions as a tap, but returns false and logs the
// reason, so a caller can tell why nothing happened. The count stays at 1 through every refused
// attempt.
TEST_F(ButtonTest, AButtonThatIsNotInteractableIgnoresPressesAndSaysSoWhenPressedDirectly) {
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks, 1);
    // Placed on the canvas, an ancestor of the button, to check that the setting reaches down the
    // hierarchy.
    CanvasGroup* group = canvas->gameObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Tint(), button->disabledColor);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(button->Press());
        EXPECT_TRUE(log.Contains("ui: cannot press 'Canvas/Buy': it is not interactable"));
    }
    group->interactable = true;
    button->gameObject->SetActive(false);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(button->Press());
        EXPECT_TRUE(log.Contains("switched off"));
    }
    EXPECT_EQ(clicks, 1);
}

// The covering image has no handler, yet it takes the hit. A pointer goes to the topmost target
// and does not fall through to a button underneath.
TEST_F(ButtonTest, APanelAboveTheButtonStopsThePress) {
    Canvas* popup = MakeCanvas("Popup", 1);
    MakeImage(popup, "Dim", {0, 0}, {720, 1280});
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
}

// Objects are built inside the scene's callback, without adding any RectTransform, as game scenes
// may do. The default box is centred on {360, 640}, so it starts at {310, 590}, and the tap in the
// first frame after loading must already find it.
TEST(UIScene, AButtonBuiltByASceneBuilderAnswersTapsOnceTheSceneHasLoaded) {
    World world;
    int clicks = 0;
    world.RegisterScene(1, "Shop", [&](Scene& s) {
        GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();  // adds its RectTransform when it wakes
        GameObject* go = s.CreateObject("Ok", canvas);
        go->AddComponent<Image>();  // likewise: a 100 × 100 rectangle in the middle
        go->AddComponent<Button>()->onClick.Subscribe(&clicks, [&] { ++clicks; });
    });
    world.LoadSceneNow(1);
    world.input.QueuePointer({PointerPhase::Down, {360, 640}, 0});
    world.input.QueuePointer({PointerPhase::Up, {360, 640}, 0});
    world.Tick(kFrame);
    EXPECT_EQ(clicks, 1);
    GameObject* ok = world.Find("Canvas/Ok");
    ASSERT_NE(ok, nullptr);
    ExpectRect(ok->GetComponent<RectTransform>()->ScreenRect(), 310, 590, 100, 100);
}

// ---------------------------------------------------------------- pointer handlers

TEST_F(UITest, APointerHandlerGetsDownDragAndUpEvenWhenDraggedOutsideItsRect) {
    Canvas* canvas = MakeCanvas();
    Image* area = MakeImage(canvas, "TouchArea", {0, 0}, {720, 640});
    auto* rec = area->gameObject->AddComponent<PointerRecorder>();
    Pointer(PointerPhase::Down, {100, 100});
    Pointer(PointerPhase::Move, {101, 100});  // its own drag: no threshold
    Pointer(PointerPhase::Move, {300, 900});  // outside the area
    Pointer(PointerPhase::Up, {300, 900});
    // The first move yields both BeginDrag and Drag at the same point, so no movement is lost. The
    // handler keeps the pointer after it leaves the area, Up comes before EndDrag, and no Click
    // follows this drag.
    const std::vector<std::string> expected = {"Down 100,100", "BeginDrag 101,100",
                                               "Drag 101,100", "Drag 300,900",
                                               "Up 300,900",   "EndDrag 300,900"};
    EXPECT_EQ(rec->log, expected);
}

// The knob is hit but handles nothing, so the search climbs to its parent. A tap with no movement
// ends in Click, after Up.
TEST_F(UITest, EventsOnAChildGoToTheNearestHandlerAbove) {
    Canvas* canvas = MakeCanvas();
    Image* pad = MakeImage(canvas, "Pad", {0, 0}, {400, 400});
    auto* rec = pad->gameObject->AddComponent<PointerRecorder>();
    MakeImage(pad, "Knob", {150, 150}, {100, 100});
    Tap({200, 200});
    EXPECT_EQ(rec->log, (std::vector<std::string>{"Down 200,200", "Up 200,200", "Click 200,200"}));
}

// Events of two pointers are interleaved in one frame, so a press or position shared between ids
// would mix up the two logs.
TEST_F(UITest, PointersAreTrackedByIdAndReleasedTogether) {
    Canvas* canvas = MakeCanvas();
    auto* left =
        MakeImage(canvas, "Left", {0, 0}, {360, 1280})->gameObject->AddComponent<PointerRecorder>();
    auto* right = MakeImage(canvas, "Right", {360, 0}, {360, 1280})
                      ->gameObject->AddComponent<PointerRecorder>();
    world.input.QueuePointer({PointerPhase::Down, {100, 100}, 0});
    world.input.QueuePointer({PointerPhase::Down, {500, 100}, 1});
    world.input.QueuePointer({PointerPhase::Move, {600, 200}, 1});
    world.input.QueuePointer({PointerPhase::Move, {110, 100}, 0});
    world.Tick(kFrame);
    EXPECT_EQ(world.UI().PressedObject(0), left->gameObject);
    EXPECT_EQ(world.UI().PressedObject(1), right->gameObject);
    EXPECT_EQ(left->log.back(), "Drag 110,100");
    EXPECT_EQ(right->log.back(), "Drag 600,200");
    // Ends each drag at its pointer's last known position, since no real up event supplies one.
    // The pointers are forgotten afterwards, so a late Up must not end the drag twice.
    world.UI().ReleaseAll();  // an ad covers the game
    EXPECT_EQ(left->log.back(), "EndDrag 110,100");
    EXPECT_EQ(right->log.back(), "EndDrag 600,200");
    EXPECT_FALSE(world.UI().IsPointerDown(0));
    Pointer(PointerPhase::Up, {110, 100});  // the late up finds nothing to finish
    EXPECT_EQ(left->log.back(), "EndDrag 110,100");
}

TEST_F(UITest, PointersBeyondTheTenthAreIgnoredWithOneLine) {
    // Ids 0 to 10 make eleven pointers, one over the limit. The world has no canvas, so this also
    // shows that a pointer counts as down even with nothing under it.
    for (int id = 0; id <= 10; ++id) world.input.QueuePointer({PointerPhase::Down, {1, 1}, id});
    ScopedLogCapture log;
    world.Tick(kFrame);
    // Compares the whole log, so a second line or any unrelated message fails the test too.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"ui: more than 10 pointers down; ignoring pointer 10"}));
    EXPECT_TRUE(world.UI().IsPointerDown(9));
    EXPECT_FALSE(world.UI().IsPointerDown(10));
}

// The held object gets neither Up nor EndDrag once it is switched off, so a handler must not rely
// on those calls to clean up its own state in that case.
TEST_F(UITest, AHandlerSwitchedOffWhileHeldGetsNothingMore) {
    Canvas* canvas = MakeCanvas();
    auto* rec =
        MakeImage(canvas, "Area", {0, 0}, {720, 1280})->gameObject->AddComponent<PointerRecorder>();
    Pointer(PointerPhase::Down, {100, 100});
    rec->gameObject->SetActive(false);
    Pointer(PointerPhase::Move, {200, 200});
    Pointer(PointerPhase::Up, {200, 200});
    EXPECT_EQ(rec->log, (std::vector<std::string>{"Down 100,100"}));
    world.Destroy(rec->gameObject);
    world.Tick(kFrame);
    Pointer(PointerPhase::Down, {100, 100});  // nothing left to hit
    EXPECT_EQ(world.UI().PressedObject(0), nullptr);
}

// Local points are in canvas units and count from the pivot, which here is the lower-left corner.
// At {600, 750} the offset is 300 pixels, and 300 / 1.5 = 200 units. Conversion succeeds outside
// the rectangle as well, so containment needs its own check.
TEST_F(UITest, TheJoystickPadMapsScreenPointsToLocalPointsFromItsLowerLeftCorner) {
    world.screen = {1080, 1920, 96};  // canvas scale 1.5
    Canvas* canvas = MakeCanvas();
    RectDef d;
    d.anchorMin = d.anchorMax = d.pivot = {0, 0};
    d.size = {200, 200};
    RectTransform* pad = MakeRect(canvas, "Pad", d);
    pad->transform().SetPosition({300, 450, 0});  // pointer down puts the pivot under the finger
    struct Case {
        Vector2 screen, local;
    };
    const Case cases[] = {
        {{300, 450}, {0, 0}},
        {{600, 750}, {200, 200}},  // the far corner: 200 canvas units are 300 pixels
        {{450, 600}, {100, 100}},
        {{150, 300}, {-100, -100}},  // outside still converts
    };
    for (const Case& c : cases) {
        Vector2 local;
        // A null camera means the canvas lies directly on the screen. Fatal on failure, as the
        // local point would otherwise be compared without having been set.
        ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*pad, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
    EXPECT_TRUE(RectangleContainsScreenPoint(*pad, {450, 600}, nullptr));
    EXPECT_FALSE(RectangleContainsScreenPoint(*pad, {150, 300}, nullptr));
    const Vector2 back = WorldToScreenPoint(nullptr, pad->transform().Position());
    EXPECT_NEAR(back.x, 300, 1e-3f);
    EXPECT_NEAR(back.y, 450, 1e-3f);
}

// Goes from a local point out to the screen and back again. The canvas is turned 30 degrees, so it
// does not face the camera squarely and a plain scaling of screen offsets would miss the point.
TEST_F(UITest, LocalPointsOnAWorldCanvasComeThroughItsCamera) {
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("Sign");
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->rectTransform()->sizeDelta = {2, 2};
    canvas->transform().SetPosition({1, 0.5f, 6});
    canvas->transform().SetEulerAngles({0, 30, 0});
    const Vector3 world3 = canvas->transform().TransformPoint({0.5f, -0.25f, 0});
    const Vector2 screen = WorldToScreenPoint(cam, world3);
    Vector2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*canvas->rectTransform(), screen, cam, local));
    EXPECT_NEAR(local.x, 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, -0.25f, 1e-3f);
    // The view ray through the screen point runs forwards and never meets this plane, so there is
    // no local point to give.
    canvas->transform().SetPosition({0, 0, -6});  // behind the camera
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*canvas->rectTransform(), screen, cam, local));
}

// ---------------------------------------------------------------- scroll view

class ScrollTest : public UITest {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas();
        RectDef view;
        view.size = {400, 400};
        viewport = MakeRect(canvas, "Viewport", view);  // 160 … 560 × 440 … 840 on screen
        viewport->gameObject->AddComponent<Image>();
        viewport->gameObject->AddComponent<RectMask2D>();
        RectDef list;
        // Anchor and pivot at the top centre make an anchored y of 0 mean scrolled to the top. The
        // content is 1000 high in a 400 view, leaving 600 hidden, and the normalized position is 1
        // - y / 600.
        list.anchorMin = list.anchorMax = list.pivot = {0.5f, 1};
        list.size = {400, 1000};
        content = MakeRect(viewport, "Content", list);
        scroll = viewport->gameObject->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->onValueChanged.Subscribe(this, [this](Vector2 v) { values.push_back(v.y); });
    }
    // Splits the movement into two halves over separate frames, so a test sees a step in the
    // middle of the drag as well as its end.
    void Drag(Vector2 from, Vector2 to) {
        Pointer(PointerPhase::Down, from);
        Pointer(PointerPhase::Move, (from + to) * 0.5f);
        Pointer(PointerPhase::Move, to);
        Pointer(PointerPhase::Up, to);
    }
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> values;
};

// Dragging up shows what lies further down, so y grows from 0 towards 600 while the normalized
// position falls from 1 to 0. Starting points must lie inside the viewport, from 160 to 560 across
// and 440 to 840 up, but the pointer may leave it afterwards.
TEST_F(ScrollTest, DraggingMovesTheContentClampedToTheViewport) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // at the top
    Drag({360, 500}, {360, 800});                                 // up 300 of the 600 hidden
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    Drag({360, 450}, {360, 1250});  // far past the bottom
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag({360, 800}, {360, 100});  // and back past the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    Drag({360, 500}, {900, 500});  // sideways does nothing on a vertical list
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3f);
    ASSERT_FALSE(values.empty());
    // The first move covers 150 of the 600 hidden units, giving 1 - 150 / 600 = 0.75.
    EXPECT_NEAR(values.front(), 0.75f, 1e-4f);  // the first half of the first drag
    EXPECT_NEAR(values.back(), 1.0f, 1e-4f);
    // Repeated values would mean a report without a change, as when the second half of a drag
    // pushes against an end already reached.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_NE(values[i], values[i - 1]);
}

// Setting the position from code reports at once, with no tick needed. The second report carries
// the clamped 1, not the 2 that was asked for.
TEST_F(ScrollTest, SettingTheNormalizedPositionScrollsAndReports) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    scroll->SetVerticalNormalizedPosition(2.0f);  // clamped to the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 1.0f}));
    world.Tick(kFrame);
    EXPECT_EQ(values.size(), 2u);  // no change, no report
}

// At zero scale, working out a position risks dividing by zero. A NaN never equals itself, so it
// would look like a change in every frame; five frames with no report rule that out. Once the
// scale is back, scrolling must work normally, with just one report in all.
TEST_F(ScrollTest, AViewScaledToNothingReportsNoPositionFrameAfterFrame) {
    viewport->transform().SetLocalScale(Vector3(0.0f));  // a panel shrunk away
    for (int i = 0; i < 5; ++i) world.Tick(kFrame);
    EXPECT_TRUE(values.empty());
    scroll->SetVerticalNormalizedPosition(0.0f);  // nothing to scroll, nothing broken
    EXPECT_TRUE(std::isfinite(content->anchoredPosition.y));
    viewport->transform().SetLocalScale(Vector3(1.0f));
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_EQ(values, (std::vector<float>{0.0f}));
}

TEST_F(ScrollTest, ContentShorterThanTheViewportStaysPinnedToTheTop) {
    // The content is now 200 high in a view of 400, so nothing is hidden and there is no range to
    // scroll over.
    content->sizeDelta.y = 200;
    Drag({360, 500}, {360, 800});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_TRUE(values.empty());
}

// A press on a row can become either a click or a scroll, and the distance moved decides. The
// button keeps the press until the drag threshold is passed; then the list takes it over for good.
TEST_F(ScrollTest, ARowButtonLosesItsPressWhenTheListTakesTheDragAndRowsOutOfViewAreNotHit) {
    RectDef row;
    row.anchorMin = row.anchorMax = row.pivot = {0.5f, 1};
    // The row's top is 50 below the viewport's top at 840, so it covers 690 to 790 and the tap at
    // 760 lands on it.
    row.position = {0, -50};
    row.size = {400, 100};
    RectTransform* first = MakeRect(content, "Row1", row);
    first->gameObject->AddComponent<Image>();
    int clicks = 0;
    first->gameObject->AddComponent<Button>()->onClick.Subscribe(this, [&] { ++clicks; });
    Tap({360, 760});
    EXPECT_EQ(clicks, 1);
    Pointer(PointerPhase::Down, {360, 760});
    Pointer(PointerPhase::Move, {360, 765});  // within the drag threshold: still the button's
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    Pointer(PointerPhase::Move, {360, 820});
    // The list has moved up by 60, so the row now covers 750 to 850 and the pointer is still over
    // it. The count staying at 1 therefore comes from the drag, not from leaving the button.
    Pointer(PointerPhase::Up, {360, 820});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition.y, 60, 1e-3f);  // the list follows from the press
    // Scrolled further, the row sits above the viewport and cannot be tapped there.
    scroll->SetVerticalNormalizedPosition(0.0f);
    // Scrolled by 600, the row covers 1290 to 1390. The point is inside the row but beyond the
    // viewport's mask, which ends at 840.
    EXPECT_EQ(HitName({360, 1300}), "none");
    EXPECT_EQ(HitName({360, 838}), "Viewport");
}

// Fixes the names and shapes of the dumped fields, so tools reading the dump notice a change.
// Positions appear as three numbers even for flat rectangles, with 0 last, and the image type as a
// plain number.
TEST_F(UITest, TheSceneDumpListsTheInterfaceFields) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Ring", {10, 20}, {30, 40});
    image->type = ImageType::Filled;
    image->fillAmount = 0.25f;
    const nlohmann::json dump = DumpObject(*image->gameObject);
    // Components are listed in the order they were added: MakeRect adds the RectTransform first
    // and MakeImage the Image after it. The indices 0 and 1 depend on that order.
    const nlohmann::json& rect = dump["components"][0];
    EXPECT_EQ(rect["class"], "RectTransform");
    EXPECT_EQ(rect["fields"]["screenMin"], nlohmann::json::array({10.0, 20.0, 0.0}));
    EXPECT_EQ(rect["fields"]["screenSize"], nlohmann::json::array({30.0, 40.0, 0.0}));
    const nlohmann::json& img = dump["components"][1]["fields"];
    EXPECT_EQ(img["fillAmount"], 0.25);
    EXPECT_EQ(img["type"], 1);
    EXPECT_EQ(img["raycastTarget"], true);
}

}  // namespace
}  // namespace sf
