// The scene dump: every object of the persistent and the active scene as JSON (path, tag,
// layer, active flags, world position, and each component's fields). Tests, scenarios and
// tools read scenes through it.
#pragma once

#include <nlohmann/json.hpp>

namespace sf {

class World;
class GameObject;
class Component;

nlohmann::json DumpScene(const World& world);
nlohmann::json DumpObject(const GameObject& object);
nlohmann::json DumpFields(Component& component);

}  // namespace sf
