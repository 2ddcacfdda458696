/*
 * Routes pointer events to interface handlers and lists the graphics to draw. Drawing and
 * hit-testing share one tree walk over the same sorted canvases, so the last hit found is also the
 * one drawn on top. Dispatch hands each event to a step that works on the pointer's slot, which is
 * taken at the press and cleared at the release. Handlers may switch off or destroy components, so
 * targets are kept as handles and looked up again before each call. Canvases and cameras are held
 * as plain pointers and must be removed before they die.
 */
#include "platform/EventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace sf {

namespace {

// Passed by value down the walk, so what an object's groups and masks change reaches its children
// but not its siblings.
struct WalkState {
    GroupState group;
    bool clipped = false;
    Rect clip;
};

// Visits the graphics below `go` in drawing order (parents before children, siblings in
// order), carrying the groups' state and the masks' clip down the tree.
template <typename Visit>
void WalkTree(GameObject& go, WalkState state, Visit& visit) {
    if (!go.ActiveInHierarchy()) return;
    // One pass sorts the components (the walk runs every frame for the renderer, and failed
    // casts are its main cost); the object's groups and mask apply to its own graphics too.
    constexpr int kInline = 4;
    // Graphics are set aside and visited after the loop, because a group or mask may come later in
    // the component list and must still apply to them. The array on the stack avoids an allocation
    // per object.
    Graphic* graphics[kInline];
    int count = 0;
    bool more = false;
    for (const auto& c : go.Components()) {
        Component* p = c.get();
        // The exact type test spares a RectTransform the three casts below, which would all fail.
        if (!p->enabled() || typeid(*p) == typeid(RectTransform)) continue;
        if (auto* g = dynamic_cast<Graphic*>(p)) {
            if (count < kInline)
                graphics[count++] = g;
            else
                more = true;
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(p)) {
            ApplyGroup(*group, state.group);
        } else if (dynamic_cast<const RectMask2D*>(p)) {
            if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
                const Rect r = rt->ScreenRect();
                // Nested masks narrow each other: a child shows only where all the masks above it
                // overlap.
                state.clip = state.clipped ? state.clip.Intersect(r) : r;
                state.clipped = true;
            }
        }
    }
    for (int i = 0; i < count; ++i) visit(*graphics[i], state);
    // Rare case of more than four enabled graphics on one object: count them again in the same
    // order and visit from the fifth on. The count rises only for enabled ones, to match the first
    // pass.
    if (more) {
        int seen = 0;
        for (const auto& c : go.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && ++seen > kInline)
                visit(*g, state);
    }
    for (size_t i = 0; i < go.transform.ChildCount(); ++i)
        WalkTree(*go.transform.GetChild(i)->gameObject, state, visit);
}

// Bottom first: world canvases below screen canvases, then sortingOrder.
int Layer(const Canvas& c) {
    return c.IsScreenSpace() ? 1 : 0;
}
bool DrawsBelow(const Canvas& a, const Canvas& b) {
    if (Layer(a) != Layer(b)) return Layer(a) < Layer(b);
    return a.sortingOrder < b.sortingOrder;
}

}  // namespace

EventSystem::EventSystem(World& /*world*/) {
    // Every floating amount of a shop has a canvas of its own.
    canvases_.reserve(256);
    sorted_.reserve(256);
    cameras_.reserve(8);
}

EventSystem::~EventSystem() = default;

// ---------------------------------------------------------------- registries

void EventSystem::AddCanvas(Canvas* canvas) {
    // A second entry would have the canvas drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    // SortedCanvases returns a reference to sorted_, so the pointer must leave that list too, not
    // just wait for the next sort.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), canvas), sorted_.end());
}

void EventSystem::AddCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}

void EventSystem::RemoveCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

// Insertion sort: a handful of canvases, kept stable (ties keep switch-on order), and no
// temporary buffer as std::stable_sort would take.
const std::vector<Canvas*>& EventSystem::SortedCanvases() {
    sorted_.clear();
    for (Canvas* c : canvases_) {
        // Nested canvases are left out because the walk from their root already reaches their
        // graphics.
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas() || !c->rectTransform()) continue;
        size_t at = sorted_.size();
        sorted_.push_back(c);
        // Equal canvases do not pass each other, which keeps the sort stable: with orders 0, 5, 5
        // in place, a new 2 moves both fives up and lands second.
        while (at > 0 && DrawsBelow(*c, *sorted_[at - 1])) {
            sorted_[at] = sorted_[at - 1];
            --at;
        }
        sorted_[at] = c;
    }
    return sorted_;
}

// ---------------------------------------------------------------- queries

void EventSystem::CollectDrawList(std::vector<UIDrawItem>& out) {
    out.clear();
    for (Canvas* canvas : SortedCanvases()) {
        auto visit = [&](Graphic& g, const WalkState& s) {
            UIDrawItem item;
            item.graphic = &g;
            item.canvas = canvas;
            item.alpha = s.group.alpha;
            item.clipped = s.clipped;
            item.clipRect = s.clip;
            out.push_back(item);
        };
        // Every root starts from a fresh state, so no alpha or clip carries over from the canvas
        // before.
        WalkTree(*canvas->gameObject, WalkState{}, visit);
    }
}

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint, Camera** camera) {
    GameObject* best = nullptr;
    Camera* bestCamera = nullptr;
    // Walk bottom to top and keep the last hit: that is the topmost.
    for (Canvas* canvas : SortedCanvases()) {
        Camera* cam = canvas->EventCamera();
        // Without a camera a screen point cannot be mapped onto a world canvas, so it takes no
        // hits.
        if (!canvas->IsScreenSpace() && !cam) continue;
        auto visit = [&](Graphic& g, const WalkState& s) {
            if (!g.raycastTarget || !s.group.blocksRaycasts) return;
            // The clip is in screen pixels and is compared with the screen point itself; the
            // graphic's own rectangle needs the local point worked out below.
            if (s.clipped && !s.clip.Contains(screenPoint)) return;
            const RectTransform* rt = g.rectTransform();
            Vector2 local;
            if (!rt || !ScreenPointToLocalPointInRectangle(*rt, screenPoint, cam, local)) return;
            if (!rt->Rect().Contains(local)) return;
            best = g.gameObject;
            bestCamera = cam;
        };
        WalkTree(*canvas->gameObject, WalkState{}, visit);
    }
    // Written on a miss as well, so the caller gets null and not a leftover value.
    if (camera) *camera = bestCamera;
    return best;
}

// ---------------------------------------------------------------- pointers

EventSystem::PointerState* EventSystem::Find(int pointerId) {
    // Free slots hold a default id, so `down` has to be tested along with the id.
    for (PointerState& s : pointers_)
        if (s.down && s.data.pointerId == pointerId) return &s;
    return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.down && s.data.pointerId == pointerId) return &s;
    return nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return Find(pointerId) != nullptr;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    const PointerState* s = Find(pointerId);
    if (!s) return nullptr;
    Component* c = s->press.Get();
    return c ? c->gameObject : nullptr;
}

void EventSystem::FindHandlers(GameObject* hit, Component*& press, Component*& drag) {
    press = nullptr;
    drag = nullptr;
    // Climbs from the hit object until both targets are found. The drag target is the press
    // handler itself or one found after it: for a button in a scroll view, press is the button and
    // drag the scroll view. A null hit leaves both null.
    for (Transform* t = hit ? &hit->transform : nullptr; t && !(press && drag); t = t->Parent())
        for (const auto& c : t->gameObject->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            const auto* h = dynamic_cast<const PointerHandler*>(c.get());
            if (!h) continue;
            if (!press) press = c.get();
            if (!drag && h->WantsDrag()) drag = c.get();
        }
}

// A handler is used only while its component lives and is switched on.
PointerHandler* EventSystem::Resolve(const Handle<Component>& h, PointerState& s) const {
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) return nullptr;
    Component* press = s.press.Get();
    // Refreshed before each call, so the event data names the pressed object and camera as they
    // are now, or null if they are gone.
    s.data.pointerPress = press ? press->gameObject : nullptr;
    s.data.pressEventCamera = s.camera.Get();
    return dynamic_cast<PointerHandler*>(c);
}

void EventSystem::Dispatch(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down:
            Down(e);
            break;
        case PointerPhase::Move:
            Move(e);
            break;
        case PointerPhase::Up:
            Up(e);
            break;
    }
}

void EventSystem::Down(const PointerEvent& e) {
    if (PointerState* old = Find(e.pointerId)) Release(*old, false);  // its up never came
    PointerState* s = nullptr;
    for (PointerState& p : pointers_)
        if (!p.down) {
            s = &p;
            break;
        }
    // A pointer turned away here has no slot, so its later moves and its up are ignored too.
    if (!s) {
        LogLine("ui", "more than " + std::to_string(kMaxPointers) +
                          " pointers down; ignoring pointer " + std::to_string(e.pointerId));
        return;
    }
    *s = PointerState{};
    s->down = true;
    s->eligibleForClick = true;
    s->data.pointerId = e.pointerId;
    s->data.position = e.position;
    // Stays fixed until the release; Move measures the drag threshold from it.
    s->data.pressPosition = e.position;

    Camera* camera = nullptr;
    GameObject* hit = RaycastTop(e.position, &camera);
    s->camera = camera;
    Component* press = nullptr;
    Component* drag = nullptr;
    FindHandlers(hit, press, drag);
    s->press = press;
    s->drag = drag;
    // Sent last, when the slot is complete, so a handler that asks about this pointer already
    // finds it down.
    if (PointerHandler* h = Resolve(s->press, *s)) h->OnPointerDown(s->data);
}

void EventSystem::Move(const PointerEvent& e) {
    PointerState* s = Find(e.pointerId);
    if (!s) return;  // hovering: nothing listens
    // Taken before the position is overwritten. Both are updated even when no drag follows, so
    // delta is the step since the last event, not since the press.
    s->data.delta = e.position - s->data.position;
    s->data.position = e.position;
    PointerHandler* drag = Resolve(s->drag, *s);
    if (!drag) return;
    if (!s->data.dragging) {
        const bool own = s->drag == s->press;
        const float moved = glm::length(e.position - s->data.pressPosition);
        // Reaching the threshold exactly is enough: with 10, a press at (100,100) moved to
        // (106,108) has gone 10 pixels and starts the drag, while (103,104) is only 5 away.
        if (!own && moved < dragThreshold) return;
        if (!own) {
            // A parent takes the drag: the press below it is cancelled.
            if (PointerHandler* press = Resolve(s->press, *s)) press->OnPointerUp(s->data);
            // Clearing the press keeps Release from sending a second OnPointerUp.
            s->press = Handle<Component>();
            s->eligibleForClick = false;
            s->data.pointerPress = nullptr;
        }
        s->data.dragging = true;
        // The OnPointerUp above may have switched off or destroyed the drag target, so the old
        // pointer cannot be used; the same holds after OnBeginDrag.
        drag = Resolve(s->drag, *s);
        if (!drag) return;
        drag->OnBeginDrag(s->data);
        drag = Resolve(s->drag, *s);
        if (!drag) return;
    }
    drag->OnDrag(s->data);
}

void EventSystem::Up(const PointerEvent& e) {
    PointerState* s = Find(e.pointerId);
    if (!s) return;
    s->data.delta = e.position - s->data.position;
    s->data.position = e.position;
    Release(*s, true);
}

// Shared by a real up and by forced endings, which pass false so that no click results.
void EventSystem::Release(PointerState& s, bool allowClick) {
    if (PointerHandler* press = Resolve(s.press, s)) press->OnPointerUp(s.data);
    if (s.data.dragging)
        if (PointerHandler* drag = Resolve(s.drag, s)) drag->OnEndDrag(s.data);
    if (allowClick && s.eligibleForClick) {
        // Clicks only when the release lands on the same handler that took the press.
        Component* pressed = s.press.Get();
        // A new hit test, made after the handlers above have run. It compares handlers, not hit
        // objects, so letting go over another child of the same button still clicks.
        Component* upPress = nullptr;
        Component* upDrag = nullptr;
        FindHandlers(pressed ? RaycastTop(s.data.position) : nullptr, upPress, upDrag);
        if (pressed && upPress == pressed)
            if (PointerHandler* h = Resolve(s.press, s)) h->OnPointerClick(s.data);
    }
    // Cleared last because the calls above still use the slot; this also frees it for another
    // pointer.
    s = PointerState{};
}

void EventSystem::ReleaseAll() {
    for (PointerState& s : pointers_)
        if (s.down) Release(s, false);
}

}  // namespace sf
