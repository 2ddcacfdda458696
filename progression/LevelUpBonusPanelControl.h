// The level-up bonus panel: shown instead of the upgrade panel while a level-up waits. It
// offers 25 per level, or twice that for a rewarded ad; a claim raises the level, shows
// "LEVEL UPDATED" for 1.25 s and then opens the upgrade panel.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/ui/Picture.h"

namespace sf {

class Image;
class PlayerUpgradeManager;
class Text;
struct AdEvent;

class LevelUpBonusPanelControl : public Component {
public:
    static inline LevelUpBonusPanelControl* Instance = nullptr;

    PlayerUpgradeManager* playerUpgradeManager = nullptr;  // gives currentLevel
    Prefab uiExplodeCash;                                  // the cash burst, copied per claim
    Text* BonusText = nullptr;
    GameObject* titleText = nullptr;
    GameObject* claimButton = nullptr;
    GameObject* Claim2XButton = nullptr;
    Text* levelUpdateText = nullptr;  // "LEVEL UPDATED"
    Image* Claim2XButtonImage = nullptr;
    Picture HasAdsSprite;
    Picture NoAdsSprite;
    Transform* moneyDisplay = nullptr;  // where the burst flies to and lives

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;  // listens to the ad service for the double button's look
    void OnDisable() override;

    void EnablePanel();
    void OnClaimButtonPressed();
    void OnClaim2XButtonPressed();
    // The receiver of the cash_multiplier reward.
    void GiveClaim2X();
    void OnLevelUpdated();
    void DisablePanel();
    void UpdateClaim2XButton();
    // Reveals `text` letter by letter, `perCharacter` seconds apart; the rest is laid out
    // but transparent, so the revealed letters never move.
    Routine Textanimation(Text* field, std::string text, float perCharacter);

    bool IsOpen() const;
    void Inspect(Inspector& v) override;

private:
    void Claim(int multiplier, GameObject* from);
    void OnAdEvent(const AdEvent& e);
    bool claiming_ = false;  // a claim is under way: the second press of a frame pays nothing
};

}  // namespace sf
