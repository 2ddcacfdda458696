// A shop building on the world map. The first shop is always open; the others show their
// price until bought. An open shop whose cashier is hired shows what it earns per second
// while the player is elsewhere (the passive income's rate).
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Look;
class PrefStore;
class SaveStore;
class Text;

class MapBuildingControl : public Component {
public:
    int AreaIndex = 1;                   // the shop area it stands for, 1 … 3
    int Price = 0;                       // taken from the wallet when the shop is opened
    int UnlockPrice = 0;                 // shown and tested; counted down to 0 while paying
    Transform* SpawnPosition = nullptr;  // where the player comes back out of this shop
    GameObject* areaParticle = nullptr;  // optional: shown while the shop is open
    GameObject* areaUnlockPriceDisplay = nullptr;  // optional: price and buying volume
    Text* UnlockPriceText = nullptr;               // optional: "$" and UnlockPrice
    Look* mesh = nullptr;                          // the building
    Color mat{1, 1, 1, 1};                         // the building's colour once open
    bool shopUnlocked = false;
    GameObject* EarningCanvas = nullptr;  // the earnings display above the building
    Text* EarningText = nullptr;          // "$", the earnings and "/sec"

    void Awake() override;  // the building's start-up

    // Opens the shop, then loads it 0.75 s later.
    void ShopUnlocked(int areaIndex);
    // Shows "$" and the current UnlockPrice.
    void ShowUnlockPrice();
    // Whether the shop may be bought now: the third waits for seven shelves in the second.
    bool CanBeBought() const;

    void Inspect(Inspector& v) override;

private:
    void ShowOpen();
};

// AreaIndex × (assistants + (shelves + 1) / 2), integer division: what a shop earns per
// second, read from the saved state of `area`.
int ShopEarnings(const SaveStore& save, int area);
// Whether `area`'s cashier is hired (area 1 to 3).
bool CashierHired(const PrefStore& prefs, int area);

}  // namespace sf
