// One assistant row of the staff panel's hire tab: the product's picture, "Assistant N",
// and by its state a lock (shelf not bought), the hire buttons (shelf bought), or a tick
// (assistant hired).
#pragma once

#include <string>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class Image;
class RewardedButtonControl;
class Text;
class UpdateButtonControl;

class AssistantPanelControl : public Component {
public:
    AssitantPanelState assistantPanelState = AssitantPanelState::shelfLocked;
    ShelfType shelfType = ShelfType::Apple;
    Image* Logo = nullptr;
    std::string LogoSprite;
    GameObject* UnlockedTick = nullptr;
    UpdateButtonControl* UnlockButton = nullptr;
    RewardedButtonControl* RewardButton = nullptr;
    GameObject* LockedImage = nullptr;
    Text* AssistantName = nullptr;

    void EnablePanel(AssitantPanelState _assitantPanelState, int price);
    // Bound to UnlockButton: hires this row's assistant.
    void OnUnlockButtonpressed();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
