#include "core/ShopLoader.h"

#include "core/AreaLoader.h"
#include "core/Tags.h"
#include "core/Wiring.h"
#include "map/MapBuildingControl.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "player/PlayerController.h"

namespace sf {

namespace {
constexpr float kLoadDelay = 0.5f;  // the player sees itself stop at the door first
constexpr int kMapIndex = 4;

// The player meets volumes with a reach of its own on a child object.
bool IsPlayer(const GameObject* go) {
    for (const Transform* t = &go->transform; t; t = t->Parent())
        if (t->gameObject->CompareTag(Tags::Player)) return true;
    return false;
}
}  // namespace

void ShopLoader::OnTriggerEnter(Collider& other) {
    if (leaving_ || !IsPlayer(other.gameObject)) return;
    int target = kMapIndex;
    if (!loadMap) {
        if (!mapBuildingControl) {
            WiringFault("loader", "shop door '" + gameObject->name + "' has no building");
            return;
        }
        if (!mapBuildingControl->shopUnlocked) return;  // a closed shop's door does nothing
        target = mapBuildingControl->AreaIndex;
    }
    leaving_ = true;
    if (PlayerController::Instance) PlayerController::Instance->canMove = false;
    GetWorld()
        .Tweens()
        .DelayedCall(kLoadDelay,
                     [this, target] {
                         if (AreaLoader::instance)
                             AreaLoader::instance->LoadScene(target);
                         else
                             GetWorld().LoadScene(target);  // a scene played on its own
                     })
        .SetLink(this);
}

void ShopLoader::Inspect(Inspector& v) {
    v.Field("loadMap", loadMap);
    v.Field("leaving", leaving_);
}

}  // namespace sf
