// The assistants' shared values. For now held only; buying their upgrades comes with the staff.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class AssistantUpdateManager : public Component {
public:
    float currentRadious = 3.5f;  // pick-up radius
    float currentSpeed = 3;       // walking speed
    int currentCapacity = 3;      // items carried

    void Inspect(Inspector& v) override;
};

}  // namespace sf
