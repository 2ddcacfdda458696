// AssistantUpdateManager: the three levels every assistant shares (walking speed, carrying
// capacity, magnet), their purchases from the staff panel's upgrade tab, and handing them to
// the assistants. The levels and step counters carry no area number: a step bought in one
// shop counts in all three.
//
// Choice the design left open: the magnet level sets the radius of every assistant's reach
// (DeliveryBoyManager::reachScale), as the player's magnet sets the player's.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/PriceLadder.h"

namespace sf {

class AssistantUpgradePanelControl;
class DeliveryBoyManager;

class AssistantUpdateManager : public Component {
public:
    // Steps and limits, by AssitantUpdateType.
    static constexpr float kSpeedStep = 0.3f, kSpeedLimit = 5.0f;
    static constexpr int kCapacityLimit = 7;  // bought while the capacity is at most 6
    static constexpr float kMagnetStep = 0.5f, kMagnetLimit = 6.0f;

    std::vector<DeliveryBoyManager*> AllDeliveryBoy;
    std::vector<AssistantUpgradePanelControl*> assistantUpgradePanelControls;
    std::vector<int> unlockSpeedPrice;     // each one entry longer than the steps that can be
    std::vector<int> unlockCapacityPrice;  // bought: the row is drawn with the entry at the
    std::vector<int> unlockRadiusPrice;    // counter after the last step too
    float currentRadious = 3.5f;           // magnet level; the area state loads it from hr1
    float currentSpeed = 3;                // walking speed, metres per second (hs1)
    int currentCapacity = 3;               // products carried (hc1)
    // The first levels: what a saved level is clamped to from below.
    float startRadious = 3.5f;
    float startSpeed = 3;
    int startCapacity = 3;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // the first refresh

    // The purchase, bound to the upgrade tab's price buttons with the AssitantUpdateType value.
    void OnUpdateButtonPressed(int assitantUpdateTypeIndex);
    // Redraws the panels and hands speed and capacity (and reach) to every assistant.
    void OnMoneyIncreased();
    void UpdateAllDeliveryBoy();
    // A saved level outside the ladder's range is clamped into it, with one line each.
    void ClampLevels();

    // A step of that kind can be bought now (below its limit, a price on its ladder, and the
    // wallet strictly above it when `strictly`).
    bool Buyable(int kind, bool strictly);
    // The ladder's entry at the kind's step counter; false (a max row) past its end.
    bool PriceOf(int kind, int& price);
    bool BelowLimit(int kind) const;
    bool ShowsMax(int kind) const;  // the row's buttons give way to its max mark
    float Fill(int kind) const;

    void Inspect(Inspector& v) override;

private:
    PriceLadder speedLadder_{"the assistants' speed ladder"};
    PriceLadder capacityLadder_{"the assistants' capacity ladder"};
    PriceLadder radiusLadder_{"the assistants' magnet ladder"};
};

}  // namespace sf
