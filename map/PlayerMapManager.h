// The player on the world map: standing in front of a closed shop with enough money counts
// its price down in ten steps, pays it and opens the shop; without enough money it says so.
#pragma once

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class GeneralNotificationControl;
class MapBuildingControl;
class ParticleBurst;
class PlayerController;

class PlayerMapManager : public Component {
public:
    PlayerController* playerController = nullptr;  // frozen while paying
    ParticleBurst* confetti = nullptr;             // played at the feet when a shop opens
    GeneralNotificationControl* generalNotification = nullptr;  // "NOT ENOUGH MONEY"

    void Awake() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool UnlockingNewShop() const { return UnlockingNewShop_; }
    void Inspect(Inspector& v) override;

private:
    void TryToBuy(MapBuildingControl& building);
    Routine UnlockNewShop(MapBuildingControl* shopToUnlock);

    float time = 0;  // seconds in the buying volume since the last attempt
    bool UnlockingNewShop_ = false;
};

}  // namespace sf
