// Area 1 on the real level data with the wallet, the player-upgrade rows, the level button and
// the bonus panel at hand.
#pragma once

#include "money/CashManager.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "tests/player/PlayerFixture.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/PlayerUpgradeManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

class UpgradeFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        upgrades = world.FindObjectOfType<PlayerUpgradeManager>();
        ASSERT_NE(upgrades, nullptr);
        button = upgrades->playerUpdateButtonManager;
        bonus = upgrades->LevelUpBonusPanelControl;
    }
    // Sets the wallet to exactly `amount`.
    void Money(int amount) {
        CashManager& w = *CashManager::instance;
        w.UpdateMoney(amount - w.money);
    }
    int Wallet() const { return CashManager::instance->money; }
    SaveStore& Saves() { return world.GetServices().Saves(); }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }

    PlayerUpgradeManager* upgrades = nullptr;
    PlayerUpdateButtonManager* button = nullptr;
    LevelUpBonusPanelControl* bonus = nullptr;
};

}  // namespace sf
