// A scene: the root objects that one builder created. Scenes are loaded by build index
// through builders registered with the world; the persistent scene holds the objects that
// survive scene loads.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class GameObject;
class World;
class Scene;

// Fills a freshly created scene with its objects. Tests, tools and the game share them.
using SceneBuilder = std::function<void(Scene&)>;

// A template that can be copied into a scene: builds the components and children of a
// fresh root object. Awake runs only after the whole copy is built, as at scene load.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Scene {
public:
    Scene(World& world, int buildIndex, std::string name)
        : world(world), buildIndex(buildIndex), name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world;
    const int buildIndex;  // -1 for the persistent scene
    const std::string name;

    // Creates an object in this scene, under `parent` when given.
    GameObject* CreateObject(std::string objectName, GameObject* parent = nullptr);
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Finds an object by a path of names from a root ("Shelves/AppleShelf"), active or not.
    GameObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;
    std::vector<GameObject*> roots_;
};

}  // namespace sf
