// Singleton<T>: base of the managers that live for the whole run of the app. The first copy
// becomes `instance` and survives scene loads; a later copy removes its whole object.
#pragma once

#include "platform/World.h"

namespace sf {

template <typename T>
class Singleton : public Component {
public:
    static inline T* instance = nullptr;

    // The live T: the stored one, else the first active one in the loaded scenes, else a new
    // object named after the class.
    static T* Instance(World& world) {
        if (instance) return instance;
        if (T* found = world.FindObjectOfType<T>()) {
            instance = found;
            return instance;
        }
        GameObject* go = world.CreateObject("");
        T* created = go->AddComponent<T>();
        go->name = created->ClassName();
        if (!instance) instance = created;
        return instance;
    }

    void Awake() override {
        GetWorld().DontDestroyOnLoad(gameObject);
        if (!instance)
            instance = static_cast<T*>(this);
        else if (instance != this)
            GetWorld().Destroy(gameObject);
    }

    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace sf
