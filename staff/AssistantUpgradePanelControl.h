// The staff panel's upgrade tab: three rows (speed, capacity, magnet), each a price button, a
// rewarded cash button, a level bar and a max mark that replaces the buttons at the limit.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class AssistantUpdateManager;
class Image;
class RewardedButtonControl;
class UpdateButtonControl;

class AssistantUpgradePanelControl : public Component {
public:
    UpdateButtonControl *SpeedUpdateButton = nullptr, *CapacityUpdateButton = nullptr,
                        *MagnetUpdateButton = nullptr;
    RewardedButtonControl *SpeedRewardButton = nullptr, *CapacityRewardButton = nullptr,
                          *MagnetRewardButton = nullptr;
    Image *SpeedProgressFillBar = nullptr, *CapacityProgressFillBar = nullptr,
          *MagnetProgressFillBar = nullptr;
    GameObject *SpeedMaxImage = nullptr, *CapacityMaxImage = nullptr, *MagnetMaxImage = nullptr;
    AssistantUpdateManager* assistantUpdateManager = nullptr;

    // Redraws the three rows from the levels and ladders.
    void UpdatePanel();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
