// The user-interface event system, reached as world.UI(): routes pointer events to the
// interface, answers what is drawn where and in which order, and keeps the lists of canvases
// and cameras. The world calls Dispatch for each of the frame's pointer events first thing
// in the frame.
//
// Routing, per pointer id:
//   Down  hit-tests the topmost raycast target under the pointer: active and enabled, its
//         raycastTarget set, not under a group that stops raycasts, inside its rectangle and
//         any RectMask2D above it. Screen canvases lie above world canvases, a higher
//         sortingOrder above a lower one, and within a canvas later objects in hierarchy order
//         above earlier ones (children above parents, later siblings above earlier ones).
//         The nearest PointerHandler on the hit object or its parents gets OnPointerDown;
//         the nearest one that wants drags becomes the pointer's drag target.
//   Move  when the drag target is the pressed handler itself (the joystick), dragging begins
//         at the first move; when it is a parent (a scroll view above a button), once the
//         pointer has moved dragThreshold pixels, and then the press is cancelled (the
//         pressed handler gets OnPointerUp and no click). While dragging, every move sends
//         OnDrag, wherever the pointer is.
//   Up    sends OnPointerUp to the pressed handler, OnEndDrag to the drag target, and then
//         OnPointerClick to the pressed handler when the pointer is still over it.
// Handlers that are switched off or destroyed meanwhile get nothing more.
#pragma once

#include <array>
#include <vector>

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Rect.h"

namespace sf {

class World;
class Canvas;
class Camera;
class Component;
class GameObject;
class Graphic;

// One graphic to draw, in order.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas it belongs to
    float alpha = 1.0f;        // the groups' alpha; multiply into the graphic's colour
    bool clipped = false;      // a RectMask2D above it limits it to clipRect
    Rect clipRect;             // screen pixels
};

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    float dragThreshold = 10.0f;  // pixels a press moves before a parent may take the drag

    // Input.
    void Dispatch(const PointerEvent& e);
    // Ends every press without clicks, as if all fingers were lifted (an ad covers the game).
    void ReleaseAll();
    bool IsPointerDown(int pointerId) const;
    // The object whose handler got this pointer's press, or null.
    GameObject* PressedObject(int pointerId) const;

    // Queries.
    // The object of the topmost raycast target under a screen point, or null; `camera`
    // receives the camera of its canvas (null for screen canvases).
    GameObject* RaycastTop(const Vector2& screenPoint, Camera** camera = nullptr);
    // Every graphic to draw, bottom first: world canvases, then screen canvases, each in
    // sortingOrder and within a canvas in hierarchy order. Reuses `out`'s storage.
    void CollectDrawList(std::vector<UIDrawItem>& out);
    // Root canvases, switched on, bottom first.
    const std::vector<Canvas*>& SortedCanvases();
    const std::vector<Camera*>& Cameras() const { return cameras_; }

    // Registries kept by Canvas and Camera as they are switched on and off.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

private:
    static constexpr size_t kMaxPointers = 10;
    struct PointerState {
        bool down = false;
        bool eligibleForClick = false;
        Handle<Component> press;
        Handle<Component> drag;
        Handle<Camera> camera;  // of the canvas hit at the press; fills data.pressEventCamera
        PointerEventData data;
    };

    PointerState* Find(int pointerId);
    const PointerState* Find(int pointerId) const;
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    void Release(PointerState& s, bool allowClick);
    PointerHandler* Resolve(const Handle<Component>& h, PointerState& s) const;
    static void FindHandlers(GameObject* hit, Component*& press, Component*& drag);

    std::vector<Canvas*> canvases_;  // in the order they were switched on
    std::vector<Canvas*> sorted_;
    std::vector<Camera*> cameras_;
    std::array<PointerState, kMaxPointers> pointers_{};
};

}  // namespace sf
