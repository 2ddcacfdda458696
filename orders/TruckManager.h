// The delivery truck. For now its appear timer, which the save manager writes; orders and
// trips come with the truck.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class TruckManager : public Component {
public:
    static inline TruckManager* instance = nullptr;
    int TruckAppearTimer = 30;  // seconds until the next truck

    void Awake() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
