/*
 * Opens the door on a person's bump or a customer's approach and closes it after a quiet spell.
 * Update looks for people around the door each frame and runs the closing timer, while Open and
 * Close keep the collider, the leaves and isOpen in step.
 */
#include "store/ShopDoor.h"

#include "core/Tags.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {

namespace {
constexpr float kSwingSeconds = 0.25f;

// Climbs the parents too, because the collider found may sit on a child of the tagged person.
bool HasTag(const GameObject* go, std::string_view tag) {
    for (const Transform* t = &go->transform; t; t = t->Parent())
        if (t->gameObject->CompareTag(tag)) return true;
    return false;
}
bool IsPerson(const GameObject* go) {
    return HasTag(go, Tags::Player) || HasTag(go, Tags::Customer);
}
}  // namespace

void ShopDoor::Awake() {
    panel_ = GetComponent<BoxCollider>();
    nearby_.reserve(16);
}

void ShopDoor::OnCollisionEnter(Collision& collision) {
    if (collision.gameObject && IsPerson(collision.gameObject)) Open();
}

void ShopDoor::Update() {
    GetWorld().Physics().OverlapSphere(transform().Position(), nearDistance, nearby_);
    bool near = false, customerNear = false;
    for (const Collider* c : nearby_) {
        if (c == panel_) continue;
        near = near || IsPerson(c->gameObject);
        customerNear = customerNear || HasTag(c->gameObject, Tags::Customer);
    }
    // Customers are let in as they come; the player opens it by bumping into it.
    if (customerNear) Open();
    if (!isOpen) return;
    // Anyone near resets the count, so the 0.8 s must pass without a break: 0.7 s empty, then one
    // visitor, starts again from 0.
    emptyFor_ = near ? 0 : emptyFor_ + GetWorld().time.deltaTime;
    if (emptyFor_ >= closeDelay) Close();
}

void ShopDoor::Open() {
    // Update calls this every frame while a customer is near; returning here keeps the swing from
    // restarting.
    if (isOpen) return;
    isOpen = true;
    emptyFor_ = 0;
    if (panel_) panel_->isTrigger = true;  // from the next physics step it stops nobody
    TweenManager& tweens = GetWorld().Tweens();
    if (leftLeaf) tweens.LocalRotate(leftLeaf, {0, -openAngle, 0}, kSwingSeconds);
    if (rightLeaf) tweens.LocalRotate(rightLeaf, {0, openAngle, 0}, kSwingSeconds);
}

void ShopDoor::Close() {
    isOpen = false;
    if (panel_) panel_->isTrigger = false;
    TweenManager& tweens = GetWorld().Tweens();
    if (leftLeaf) tweens.LocalRotate(leftLeaf, {0, 0, 0}, kSwingSeconds);
    if (rightLeaf) tweens.LocalRotate(rightLeaf, {0, 0, 0}, kSwingSeconds);
}

void ShopDoor::Inspect(Inspector& v) {
    v.Field("isOpen", isOpen);
}

}  // namespace sf
