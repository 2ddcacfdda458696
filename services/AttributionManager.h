// AttributionManager: the small wrapper of the attribution service. The ads wrapper starts it
// once consent is settled; its keys come from the services' settings unless the scene sets
// them. It is also the service's listener, whose data nothing in the game reads.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace sf {

class AttributionManager : public Component {
public:
    static inline AttributionManager* instance = nullptr;

    std::string devKey;  // empty: the settings' attributionDevKey
    std::string appID;   // empty: the settings' attributionAppId
    int conversionCallbacks = 0;

    void Awake() override;
    void OnDestroy() override;

    // Initialises the attribution service with the keys and this listener, then starts it.
    void InitAttribution();
    bool Started() const { return started_; }

    void Inspect(Inspector& v) override;

private:
    bool started_ = false;
};

}  // namespace sf
