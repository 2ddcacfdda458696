// The shop's swing door. It is solid, so the player bumps into it (and the door creaks),
// then it swings open and lets people through; it closes again once nobody is near.
// Walkers' paths go through it (its collider is left open to navigation).
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class BoxCollider;
class Collider;

class ShopDoor : public Component {
public:
    GameObject* leftLeaf = nullptr;  // hinged at its outer edge
    GameObject* rightLeaf = nullptr;
    float openAngle = 85;       // degrees the leaves swing
    float nearDistance = 2.5f;  // people this close keep it open
    float closeDelay = 0.8f;    // seconds with nobody near before it closes
    bool isOpen = false;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;
    void Inspect(Inspector& v) override;

private:
    void Open();
    void Close();
    BoxCollider* panel_ = nullptr;
    std::vector<Collider*> nearby_;
    float emptyFor_ = 0;
};

}  // namespace sf
