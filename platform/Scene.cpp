/*
 * Creates objects through the world and finds them by a slash-separated path of names that starts
 * at one of the scene's roots.
 */
#include "platform/Scene.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sf {

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
    // A parent decides the scene: the new object joins the parent's scene even when this is
    // another one.
    return world.NewObject(parent ? parent->GetScene() : *this, std::move(objectName), parent);
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        // A root with the right name but without the rest of the path does not end the search,
        // since a later root may share its name.
        if (Transform* t = root->transform.Find(path.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
}

}  // namespace sf
