// The staff panel, opened by stopping against the staff desk: the hire tab (a row per shelf,
// and the cashier's row) and the upgrade tab (the assistants' three upgrades). Each tab button
// has an availability tick that wobbles while something on that tab can be bought. In the
// first shop the upgrade tab is offered from the third hired assistant on.
#pragma once

#include <string>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class AssistantUnlockPanelControl;
class HireManager;

class StaffPanelControl : public Component {
public:
    GameObject* AssitantUnlockButton = nullptr;       // the hire tab's button
    GameObject* AssitantUnlockButtonImage = nullptr;  // its selected look
    GameObject* AssitantUnlockPanel = nullptr;        // the hire tab's content
    GameObject* AssitantUpdateButton = nullptr;       // the upgrade tab's button
    GameObject* AssitantUpdateButtonImage = nullptr;
    GameObject* AssitantUpdatePanel = nullptr;
    GameObject* blackBG = nullptr;  // the dimming backdrop while the panel is open
    HireManager* hireManager = nullptr;
    bool canDisplayAssistantUpdate = false;
    GameObject* asstUnlockTick = nullptr;
    GameObject* asstUndateTick = nullptr;
    SelectedPanelType _selectedPanelType = SelectedPanelType::unlock;
    AssistantUnlockPanelControl* assistantUnlockPanelControl = nullptr;
    int timesOpened = 0;

    void OnEnable() override;  // the money handler runs on every wallet change, open or not
    void OnDisable() override;

    void OpenPanel();
    // Hides the backdrop and shrinks the panel to nothing at once.
    void ClosePanel();
    void OnAssitantUnlockButtonPressed();
    void OnAssitantUpdateButtonPressed();
    void PlaySoundHaptic();
    void TickAnimation(GameObject* AvailabilityTick, bool activateTickAnimation);
    void OnMoneyIncreased();

    bool IsOpen() const;
    void Inspect(Inspector& v) override;

private:
    std::string unlockTickId_, updateTickId_;
};

}  // namespace sf
