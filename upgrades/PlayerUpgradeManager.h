// PlayerUpgradeManager: the player's three upgrades (magnet, pick-up speed, capacity), their
// panel and the level counter. Each upgrade climbs in fixed steps to a limit, each step costs
// the next entry of its price ladder, and a row at its limit shows its max mark. A full level
// counter turns the opening of the panel into the level-up bonus.
//
// Choices the design left open: every product the player puts on a shelf counts toward the
// level; the magnet sets the player's reach (PlayerManager::reachScale).
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/PriceLadder.h"

namespace sf {

class Image;
class LevelUpBonusPanelControl;
class PlayerManager;
class PlayerUpdateButtonManager;
class RewardedButtonControl;
class UpdateButtonControl;

class PlayerUpgradeManager : public Component {
public:
    // The steps and limits of the three upgrades.
    static constexpr float kMagnetStep = 0.33333334f, kMagnetLimit = 8.0f;
    static constexpr float kPickUpStep = 0.02f, kPickUpLimit = 0.5f;
    static constexpr int kCapacityLimit = 20;

    PlayerManager* player = nullptr;
    std::vector<int> unlockMagnetPrice;       // entry k: the (k+1)-th step; one entry longer
    std::vector<int> unlockPickUpSpeedPrice;  // than the steps that can be bought
    std::vector<int> unlockCapacityPrice;
    UpdateButtonControl* magnetButton = nullptr;
    RewardedButtonControl* magnetAdbutton = nullptr;
    Image* magnetprogress = nullptr;
    GameObject* magnetMaxImage = nullptr;
    UpdateButtonControl* pickupButton = nullptr;
    RewardedButtonControl* pickupAdButton = nullptr;
    Image* pickupProgress = nullptr;
    GameObject* pickupMaxImage = nullptr;
    UpdateButtonControl* capacityButton = nullptr;
    RewardedButtonControl* capacityAdbutton = nullptr;
    Image* capacityprogress = nullptr;
    GameObject* capacityMaxImage = nullptr;
    GameObject* playerUpdatePanel = nullptr;  // local scale 0 while closed, 1 while open
    GameObject* blackBG = nullptr;
    int currentProductNumber = 0;  // products counted toward the next level
    int maxProductNumber = 25;     // products the next level needs
    int currentLevel = 1;
    bool ShouldUpdateLevel = false;  // a level-up waits for the bonus panel
    PlayerUpdateButtonManager* playerUpdateButtonManager = nullptr;
    sf::LevelUpBonusPanelControl* LevelUpBonusPanelControl = nullptr;

    void OnEnable() override;  // the availability tick follows the wallet
    void OnDisable() override;
    void Start() override;  // the rows at start

    // Purchases, bound to the rows' price buttons.
    void UpdateRadius();
    void UpdatePickUpSpeed();
    void UpdateCapacity();
    // The panel; while a level-up waits, opening shows the bonus panel instead.
    void OpenPanel();
    void ClosePanel();
    // Counts one product toward the next level.
    void LevelUpgrade();
    // The level-up, after the bonus is paid; the button's display follows after `delay`
    // seconds of real time.
    void UpdateLevelWithBonus(float delay);
    // The money handler: the availability tick wobbles while a row is affordable.
    void OnMoneyIncreased();

    bool IsOpen() const;
    void Inspect(Inspector& v) override;

private:
    enum class Kind { Magnet, PickUp, Capacity };
    struct Row;
    Row RowOf(Kind kind);
    void Purchase(Kind kind);
    void DrawRowAtStart(Kind kind);
    bool Affordable(Kind kind);
    PriceLadder magnetLadder_{"the player's magnet ladder"};
    PriceLadder pickUpLadder_{"the player's pick-up ladder"};
    PriceLadder capacityLadder_{"the player's capacity ladder"};
};

}  // namespace sf
