// A customer spawner. For now the fields the area state and the save manager use; sending
// customers comes with the customers.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace sf {

class CashCounterManager;
class ShelfManager;

class CustomerSpawner : public Component {
public:
    Transform* exit = nullptr;  // where this spawner's customers leave the shop
    CashCounterManager* cashCounterManager = nullptr;
    ShelfManager *AppleList = nullptr, *MilkList = nullptr, *WaterList = nullptr,
                 *CerealList = nullptr, *BananaList = nullptr, *EggList = nullptr,
                 *FishList = nullptr, *MeatList = nullptr;
    // Demand pictures shown above a customer who wants that product.
    std::string appleBar, milkBar, waterBar, cerealBar, bananaBar, eggBar, fishBar, meatBar;
    int demand = 2;  // items each of its customers wants
    float spawnTime = 11;     // seconds between spawns; raised to 3 when used
    bool StartOnDelay = false;  // the first spawn waits a random 1 to 2 s

    void Inspect(Inspector& v) override;
};

}  // namespace sf
