// Placeholder until the physics world lands.
#pragma once
namespace sf {
class World;
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world) : world_(world) {}
    void Step(float dt) { (void)dt; (void)world_; }
private:
    World& world_;
};
}  // namespace sf
