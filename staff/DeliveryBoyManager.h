// An assistant who restocks one shelf. For now the values the area state sets; the
// restocking loop comes with the staff.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class DeliveryBoyManager : public Component {
public:
    float mainSpeed = 3;  // walking speed, world units per second
    int maxCap = 3;       // items carried at once

    void Inspect(Inspector& v) override;
};

}  // namespace sf
