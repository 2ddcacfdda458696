// A shelf-unlock spot: a marked patch with a price where a shelf will stand. The player buys
// the shelf by standing on it; it pulses while the wallet can afford it. Buying brings in the
// shelf and its stock pile, makes customers come more often, saves, and at fixed steps of the
// area's progress calls the first truck, opens more spots or shows off the new pile.
#pragma once

#include <string>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class CameraFollower;
class DataManager;
class PlayerManager;
class Text;

class ShelfUnlockManager : public Component {
public:
    int price = 0;                    // the price shown on the spot
    Text* priceText = nullptr;        // "$" and the price; the text on the spot's first child
    GameObject* shelf = nullptr;      // the shelf to bring in; its first child holds the shelf
    GameObject* inventory = nullptr;  // that shelf's stock pile
    GameObject* confetti = nullptr;   // played where the spot was
    DataManager* data = nullptr;
    PlayerManager* player = nullptr;  // found at start by the tag "Player"
    CameraFollower* cam = nullptr;
    ShelfType shelfType = ShelfType::Apple;

    void Start() override;
    void OnEnable() override;  // listens to the wallet
    void OnDisable() override;
    void OnCashIncreased();  // the pulse
    void SpawnShelf();       // brings in the shelf once it is paid

    // Sets the price and shows "$" followed by it.
    void SetPrice(int newPrice);

    void Inspect(Inspector& v) override;

private:
    bool canFlick = true;
};

// "$" followed by the amount in decimal.
std::string PriceText(int amount);

}  // namespace sf
