/*
 * Turns live objects into JSON in three nested levels: the scene holds its objects, an object
 * holds its components, and a component holds its fields. The fields come from a visitor that is
 * handed to the component's own Inspect and files each reported value under its name. Nothing is
 * cached, so each dump reads the state as it is at the call.
 */
#include "platform/SceneDump.h"

#include "platform/Inspector.h"
#include "platform/World.h"

namespace sf {

namespace {

nlohmann::json Vec(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

class JsonInspector final : public Inspector {
public:
    // Starts as an empty object, so a component that reports no fields gives {} and not null. A
    // name reported twice keeps the later value.
    nlohmann::json out = nlohmann::json::object();

protected:
    void Int(std::string_view n, long long v) override { out[std::string(n)] = v; }
    void Float(std::string_view n, double v) override { out[std::string(n)] = v; }
    void Bool(std::string_view n, bool v) override { out[std::string(n)] = v; }
    void Text(std::string_view n, std::string_view v) override {
        out[std::string(n)] = std::string(v);
    }
    void Vec3(std::string_view n, const Vector3& v) override { out[std::string(n)] = Vec(v); }
    void Col(std::string_view n, const Color& c) override {
        out[std::string(n)] = nlohmann::json::array({c.r, c.g, c.b, c.a});
    }
    void Ref(std::string_view n, const GameObject* t) override {
        // A reference is written as the target's path and not its contents, so objects that refer
        // to each other cannot make the dump recurse.
        out[std::string(n)] = t ? nlohmann::json(t->Path()) : nlohmann::json(nullptr);
    }
    void Refs(std::string_view n, const std::vector<const GameObject*>& ts) override {
        // Null entries stay in the list as null, so each position matches the component's own
        // list.
        auto a = nlohmann::json::array();
        for (const GameObject* t : ts)
            a.push_back(t ? nlohmann::json(t->Path()) : nlohmann::json());
        out[std::string(n)] = a;
    }
    void Numbers(std::string_view n, const std::vector<double>& vs) override {
        out[std::string(n)] = vs;
    }
};

}  // namespace

nlohmann::json DumpFields(Component& component) {
    // A fresh inspector for each component keeps fields of the same name in different components
    // apart.
    JsonInspector v;
    component.Inspect(v);
    return v.out;
}

nlohmann::json DumpObject(const GameObject& go) {
    nlohmann::json o;
    o["path"] = go.Path();
    o["tag"] = go.tag;
    o["layer"] = go.layer;
    o["active"] = go.ActiveSelf();
    o["activeInHierarchy"] = go.ActiveInHierarchy();
    o["position"] = Vec(go.transform.Position());
    // Made an array up front, so an object without components gives [] and not null.
    auto comps = nlohmann::json::array();
    for (const auto& c : go.Components()) {
        nlohmann::json j;
        j["class"] = c->ClassName();
        j["enabled"] = c->enabled();
        j["fields"] = DumpFields(*c);
        comps.push_back(std::move(j));
    }
    o["components"] = std::move(comps);
    return o;
}

nlohmann::json DumpScene(const World& world) {
    nlohmann::json scene;
    const Scene* active = world.ActiveScene();
    // Without an active scene the name is null and the build index -1. The persistent scene also
    // has index -1, so the null name is what tells the two apart.
    scene["scene"] = active ? nlohmann::json(active->name) : nlohmann::json(nullptr);
    scene["buildIndex"] = active ? active->buildIndex : -1;
    scene["time"] = world.time.time;
    scene["frame"] = world.time.frameCount;
    auto objects = nlohmann::json::array();
    world.ForEachObject([&](GameObject* go) { objects.push_back(DumpObject(*go)); }, true);
    scene["objects"] = std::move(objects);
    return scene;
}

}  // namespace sf
