// The on-screen "LVL" button that opens the player-upgrade panel: the level, a bar of the level
// counter, a glow and pulse while a level-up waits, and an availability tick that wobbles
// while one of the three upgrades is affordable. Hidden until the tutorial passes step 2.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class Image;
class PlayerUpgradeManager;
class Text;

class PlayerUpdateButtonManager : public Component {
public:
    static inline PlayerUpdateButtonManager* Instance = nullptr;

    Image* ProgressFillBar = nullptr;  // filled to the level counter
    PlayerUpgradeManager* playerUpgradeManager = nullptr;
    Text* levelText = nullptr;                 // "LVL " and the level
    GameObject* playerUpdateButton = nullptr;  // the button that is pulsed and shown
    GameObject* Glow = nullptr;                // shown while a level-up waits
    GameObject* AvailabilityTick = nullptr;
    bool buttonDisplayed = false;

    void Awake() override;   // registers, switches the glow and the tick off
    void Start() override;   // the display, a waiting level-up, and ShowButton
    void Update() override;  // shows the button once the tutorial passes step 2
    void OnDestroy() override;

    // Shows the button once the tutorial allows it; keeps it hidden before.
    void ShowButton();
    // Starts or stops the tick's wobble.
    void TickAnimation(bool activate);
    // One product counted toward the level; the display follows.
    void UpdateLevel();
    // After the level-up: the pulse and glow stop and the display shows the new level.
    void UpdateLevelWithBonus();

    void Inspect(Inspector& v) override;

private:
    void RefreshDisplay();
    void StartReadyLook();
};

}  // namespace sf
