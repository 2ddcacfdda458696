// SettingsPanelManager: the shop's settings panel, opened by the gear button: a sound toggle,
// a vibration toggle and a privacy button that reopens the consent panel. The toggles write
// the preferences "Sound" and "Haptic" (0 on, 1 off) that the sound and haptics read.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace sf {

class Image;
class PlayerController;

class SettingsPanelManager : public Component {
public:
    GameObject* BGBlackImage = nullptr;     // dark full-screen backdrop
    GameObject* SettingsPanelBG = nullptr;  // the panel
    Image* SoundButtonToggleImage = nullptr;
    Image* HapticButtonToggleImage = nullptr;
    std::string OnSprite = "toggle_on";
    std::string OffSprite = "toggle_off";
    GameObject* PrivacyButton = nullptr;
    PlayerController* player = nullptr;

    void OnEnable() override;

    void OpenSettingsPanel();
    void CloseSettingPanel();
    void OnSettingsButtonPressed();  // the sound toggle
    void OnHapticButtonPressed();    // the vibration toggle
    void OnPrivacyButtonPressed();
    void ButtonState();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
