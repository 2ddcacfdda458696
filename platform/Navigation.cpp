// Navigation: bakes the floor and tells the queries and the crowd that it changed.
#include "platform/Navigation.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace sf {

NavigationSystem::NavigationSystem(World& world)
    : world_(world), query_(floor_), crowd_(floor_, query_) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::Build(Scene& scene) {
    floor_.Bake(scene);
    query_.OnFloorBaked();
    crowd_.OnFloorBaked();
}

void NavigationSystem::Rebuild() {
    Scene* scene = world_.ActiveScene();
    if (!scene) {
        LogLine("navigation", "Rebuild with no scene loaded");
        return;
    }
    Build(*scene);
}

}  // namespace sf
