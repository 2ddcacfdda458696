// Placeholder until navigation lands.
#pragma once
namespace sf {
class World;
class Scene;
class NavigationSystem {
public:
    explicit NavigationSystem(World& world) : world_(world) {}
    void Build(Scene& scene) { (void)scene; (void)world_; }
    void Update(float dt) { (void)dt; }
private:
    World& world_;
};
}  // namespace sf
