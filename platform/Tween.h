// Placeholder until tweens land.
#pragma once
namespace sf {
class World;
class TweenManager {
public:
    explicit TweenManager(World& world) : world_(world) {}
    void Update(float gameDelta, float realDelta) { (void)gameDelta; (void)realDelta; (void)world_; }
private:
    World& world_;
};
}  // namespace sf
