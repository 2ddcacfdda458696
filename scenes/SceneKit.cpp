/*
 * Builds scene objects in layers: a plain placed node or a screen rectangle comes first, and the
 * other helpers add looks, colliders, canvases, images or texts to it. Nothing is kept between
 * calls, so the parent passed in is what ties the pieces into a tree, and it must exist first.
 * What comes back is the new object or its main component, so a builder can go on changing it.
 */
#include "scenes/SceneKit.h"

#include "platform/Collider.h"
#include "platform/NavMeshSurface.h"
#include "platform/ParticleBurst.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/JoyStickController.h"

namespace sf {

namespace {
constexpr float kWorldTextUnitsPerMetre = 100.0f;  // world canvases are laid out in centimetres
}

// The position counts from the parent, whose own position, turn and scale carry over to the new
// object. For a root it is the world position.
GameObject* Node(Scene& scene, GameObject* parent, std::string name, const Vector3& localPosition) {
    GameObject* go = scene.CreateObject(std::move(name), parent);
    go->transform.SetLocalPosition(localPosition);
    return go;
}

GameObject* SolidBox(Scene& scene, GameObject* parent, std::string name,
                     const Vector3& localPosition, const Vector3& size, const Color& color) {
    GameObject* go = Node(scene, parent, std::move(name), localPosition);
    auto* look = go->AddComponent<Look>();
    look->shape = MeshShape::Box;
    look->size = size;
    // Lifts the box by half its height so the object's origin lies at its base: a box 2 high is
    // centred at 1 and spans 0 to 2. The collider below repeats this size and centre, and the two
    // must change together or people would stop short of what is drawn.
    look->offset = {0, size.y * 0.5f, 0};
    look->color = color;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    return go;
}

// Unlike the solid box, this adds to an object that already exists, so a second call on it gives
// it a second collider.
BoxCollider* TriggerBox(GameObject& object, const Vector3& size) {
    auto* box = object.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    return box;
}

Text* WorldText(Scene& scene, GameObject* parent, std::string name, const Vector3& localPosition,
                std::string text, float height, const Color& color, float width) {
    GameObject* go = Node(scene, parent, std::move(name), localPosition);
    // Undoes the factor of 100 used for the sizes below. A height of 0.5 gives a rectangle 50
    // units high and a font size of 40, which this scale brings back to 0.5 and 0.4 in the world.
    go->transform.SetLocalScale(Vector3(1.0f / kWorldTextUnitsPerMetre));
    auto* rect = go->AddComponent<RectTransform>();
    rect->sizeDelta = {width * kWorldTextUnitsPerMetre, height * kWorldTextUnitsPerMetre};
    go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = height * kWorldTextUnitsPerMetre * 0.8f;
    t->color = color;
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

Canvas* ScreenCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject* go = scene.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;  // a phone wider or taller than 9:16 keeps its layout
    return canvas;
}

// With both anchors on one point, `size` is the full size. A caller that then moves `anchorMax` to
// {1, 1} stretches the rectangle, and `size` becomes what is added to the parent's: {0, 0} fills
// it, {-24, -24} leaves 12 units on each side.
RectTransform* UIRect(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
                      const Vector2& pivot, const Vector2& position, const Vector2& size) {
    GameObject* go = scene.CreateObject(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Image* UIImage(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
               const Vector2& position, const Vector2& size, const Color& color,
               std::string sprite) {
    // The pivot is the centre, so `position` places the middle: 96 wide at -70 from the right edge
    // leaves 22 units free.
    RectTransform* rt =
        UIRect(scene, parent, std::move(name), anchor, {0.5f, 0.5f}, position, size);
    auto* image = rt->gameObject->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* UIText(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
             const Vector2& position, const Vector2& size, std::string text, float fontSize,
             const Color& color) {
    RectTransform* rt =
        UIRect(scene, parent, std::move(name), anchor, {0.5f, 0.5f}, position, size);
    auto* t = rt->gameObject->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    // Lets a tap on a caption reach the button picture beneath it.
    t->raycastTarget = false;
    return t;
}

JoyStickController* BuildJoystick(Scene& s, GameObject& hud) {
    RectTransform* area = UIRect(s, &hud, "JoystickArea", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    area->anchorMax = {1, 1};
    // Fully transparent, yet still a touch target: this image is what receives the finger anywhere
    // on the screen.
    area->gameObject->AddComponent<Image>()->color = {0, 0, 0, 0};
    auto* joystick = area->gameObject->AddComponent<JoyStickController>();
    joystick->handleRange = 1;
    Image* pad =
        UIImage(s, area->gameObject, "Pad", {0, 0}, {0, 0}, {220, 220}, {1, 1, 1, 0.35f}, "ring");
    // Pad and knob take no touches themselves, so the area keeps the finger even when they lie
    // under it.
    pad->raycastTarget = false;
    joystick->backgroundJoystick = pad->gameObject->GetComponent<RectTransform>();
    Image* knob = UIImage(s, pad->gameObject, "Knob", {0.5f, 0.5f}, {0, 0}, {90, 90},
                          {1, 1, 1, 0.8f}, "knob");
    knob->raycastTarget = false;
    joystick->handleJoyStick = knob->gameObject->GetComponent<RectTransform>();
    return joystick;
}

ParticleBurst* AddConfetti(Scene& s, GameObject* parent, const Vector3& at, int count, float size,
                           float speed, const Vector3& offset) {
    auto* burst = Node(s, parent, "Confetti", at)->AddComponent<ParticleBurst>();
    burst->count = count;
    burst->size = size;
    burst->speed = speed;
    burst->offset = offset;
    burst->colors = {{0.95f, 0.3f, 0.3f, 1},
                     {0.98f, 0.8f, 0.2f, 1},
                     {0.3f, 0.75f, 0.95f, 1},
                     {0.45f, 0.85f, 0.4f, 1},
                     {0.9f, 0.45f, 0.85f, 1}};
    return burst;
}

GameObject* WalkableFloor(Scene& s, GameObject* parent, std::string name,
                          const Vector3& localPosition, const Vector3& size, const Color& color) {
    GameObject* f = Node(s, parent, std::move(name), localPosition);
    auto* look = f->AddComponent<Look>();
    look->shape = MeshShape::Plane;
    look->size = size;
    look->color = color;
    look->castShadow = false;
    // Same size as the look, so the walkable surface ends where the drawn floor does.
    f->AddComponent<NavMeshSurface>()->size = size;
    return f;
}

}  // namespace sf
