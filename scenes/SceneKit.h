// Small helpers the scene builders share: solid and trigger boxes with a look, world texts,
// screen canvases and rectangles. They only create objects; the builders set the values.
#pragma once

#include <string>

#include "platform/Look.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace sf {

class BoxCollider;
class Canvas;
class Image;
class JoyStickController;
class ParticleBurst;
class RectTransform;
class Text;

// An object at a local position under `parent` (a root when null).
GameObject* Node(Scene& scene, GameObject* parent, std::string name, const Vector3& localPosition);

// A box the player and customers cannot pass, drawn with `color`. Its collider sits on the
// same object, so the tag and layer set on it are what physics reports.
GameObject* SolidBox(Scene& scene, GameObject* parent, std::string name,
                     const Vector3& localPosition, const Vector3& size, const Color& color);

// A trigger volume (no look) of the given size, centred `up` half its height above the floor.
BoxCollider* TriggerBox(GameObject& object, const Vector3& size);

// A world-space text on its own small canvas, facing the camera when drawn. `width` and
// `height` in world units.
Text* WorldText(Scene& scene, GameObject* parent, std::string name, const Vector3& localPosition,
                std::string text, float height, const Color& color, float width = 3.0f);

// A screen canvas laid out for a 720 × 1280 portrait screen.
Canvas* ScreenCanvas(Scene& scene, std::string name, int sortingOrder = 0);

// The floating joystick over the whole of `hud`: the pad (220 px) appears under the finger
// and the knob (90 px) travels to its rim. Built first, every panel and button lies above it.
JoyStickController* BuildJoystick(Scene& scene, GameObject& hud);

// A flat floor people walk on: its look and a walkable surface of the same size.
GameObject* WalkableFloor(Scene& scene, GameObject* parent, std::string name,
                          const Vector3& localPosition, const Vector3& size, const Color& color);

// A confetti burst of paper cards in the game's five party colours on an object at a local
// position under `parent`; the caller sets how it is played.
ParticleBurst* AddConfetti(Scene& scene, GameObject* parent, const Vector3& at, int count,
                           float size, float speed, const Vector3& offset);

// A rectangle under `parent` with both anchors at `anchor`, its pivot at `pivot`.
RectTransform* UIRect(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
                      const Vector2& pivot, const Vector2& position, const Vector2& size);
Image* UIImage(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
               const Vector2& position, const Vector2& size, const Color& color,
               std::string sprite = {});
Text* UIText(Scene& scene, GameObject* parent, std::string name, const Vector2& anchor,
             const Vector2& position, const Vector2& size, std::string text, float fontSize,
             const Color& color);

}  // namespace sf
