#include "services/AttributionManager.h"

#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

void AttributionManager::Awake() {
    if (instance && instance != this) {  // a second start-up scene's copy goes
        GetWorld().Destroy(gameObject);
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(gameObject);
    const ServiceSettings& settings = GetWorld().GetServices().Settings();
    if (devKey.empty()) devKey = settings.attributionDevKey;
    if (appID.empty()) appID = settings.attributionAppId;
}

void AttributionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AttributionManager::InitAttribution() {
    // The local analytics service takes the keys with the service's name: nothing leaves the
    // device, the event log only records that attribution started.
    GetWorld().GetServices().Analytics().Start("attribution");
    started_ = true;
}

void AttributionManager::Inspect(Inspector& v) {
    v.Field("devKey", devKey);
    v.Field("appID", appID);
    v.Field("started", started_);
}

}  // namespace sf
