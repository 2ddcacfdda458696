#include "scenes/SceneKit.h"

#include "platform/Collider.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {

namespace {
constexpr float kWorldTextUnitsPerMetre = 100.0f;  // world canvases are laid out in centimetres
}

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
    look->offset = {0, size.y * 0.5f, 0};
    look->color = color;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    return go;
}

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
    t->raycastTarget = false;
    return t;
}

}  // namespace sf
