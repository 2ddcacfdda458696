// The arrow at the screen's edge that points to the delivery truck while it is off screen.
// The arrow (the child named "pointer") turns towards the truck every frame, as seen from the
// player on screen; while the truck is off screen it is drawn, kept `borderSize` inside
// the screen's edges (and `x` higher at the bottom, clear of the joystick's reach).
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace sf {

class Camera;
class Image;

class TruckPointer : public Component {
public:
    Camera* uiCamera = nullptr;                 // null: the arrow lives on a screen canvas
    Transform* targetPosition = nullptr;        // the truck
    Transform* player = nullptr;                // the player
    Transform* pointerRectTransform = nullptr;  // the child "pointer", found before the first frame
    // Margins in pixels of the canvas's reference screen, scaled with the canvas on others.
    float borderSize = 100;  // kept clear at the screen's edges
    float x = 150;           // extra lift at the bottom edge
    Image* point = nullptr;  // the arrow's image; drawn only while the truck is off screen

    // One pass of the pointer routine (public for tests and tools): turn, test, place.
    void PointerFollow();
    Routine PointerFollowActivity();  // PointerFollow at the end of every frame
    // The arrow's angle in degrees (0 … 360) for a truck at `truck` seen from `from`.
    static float AngleTo(const Vector2& from, const Vector2& truck);
    // Whether a truck at screen point `s` counts as off a width × height screen.
    static bool OffScreen(const Vector3& s, float width, float height, float borderSize);
    // Where the arrow goes for an off-screen truck at `s`.
    static Vector2 Clamped(const Vector3& s, float width, float height, float borderSize,
                           float lift);

    // A world point on screen; one behind the camera is mirrored back and put off screen.
    static Vector3 ScreenPointOf(const Camera& camera, const Vector3& world);
    bool Showing() const;                   // the arrow is drawn
    float Angle() const { return angle_; }  // degrees, as last turned
    Vector2 ScreenPosition() const;         // the arrow's screen point, in pixels
    float CanvasScale() const;              // screen pixels per canvas unit (1 without a canvas)

    void Start() override;
    void OnEnable() override;
    void Inspect(Inspector& v) override;

private:
    bool started_ = false;
    float angle_ = 0;
};

}  // namespace sf
