// CustomerSpawner: sends customers into the shop, one at a time, to a randomly chosen bought
// shelf that has room for another customer. It stays silent until the first customer of the
// game has been placed, and skips its turn while the counter is crowded or its desk piled.
#pragma once

#include <string>
#include <vector>

#include "core/Products.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class CashCounterManager;
class ShelfManager;

class CustomerSpawner : public Component {
public:
    Transform* exit = nullptr;  // where this spawner's customers leave the shop
    float spawnTime = 11;       // seconds between spawns; raised to 3 when used
    CashCounterManager* cashCounterManager = nullptr;  // where its customers pay
    std::vector<ShelfManager*> shelfs;                 // work list, rebuilt at every spawn
    ShelfManager *AppleList = nullptr, *MilkList = nullptr, *WaterList = nullptr,
                 *CerealList = nullptr, *BananaList = nullptr, *EggList = nullptr,
                 *FishList = nullptr, *MeatList = nullptr;
    // Demand pictures shown above a customer who wants that product.
    std::string appleBar, milkBar, waterBar, cerealBar, bananaBar, eggBar, fishBar, meatBar;
    int demand = 2;             // items each of its customers wants
    bool StartOnDelay = false;  // the first spawn waits a random 1 to 2 s

    static const ProductFields<CustomerSpawner, ShelfManager*> Shelves;  // AppleList …
    static const ProductFields<CustomerSpawner, std::string> Pictures;   // appleBar …

    void Awake() override;
    void Start() override;  // starts InvokeSpawn

    // The spawning loop: waits for the first customer, then one attempt every spawnTime.
    Routine InvokeSpawn();
    // One spawn attempt.
    void Spawn();

    void Inspect(Inspector& v) override;

private:
    const std::string& PictureOf(const ShelfManager& shelf) const;
};

}  // namespace sf
