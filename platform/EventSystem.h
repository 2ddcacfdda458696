// Placeholder until the UI model lands.
#pragma once
#include "platform/Input.h"
namespace sf {
class World;
class EventSystem {
public:
    explicit EventSystem(World& world) : world_(world) {}
    void Dispatch(const PointerEvent& e) { (void)e; (void)world_; }
private:
    World& world_;
};
}  // namespace sf
