// An area extension spot in a shop area: a priced patch that reveals a further part of the
// area when SpawnArea is called. Nothing in the game calls it on its own; the level data
// decides whether an area offers one.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class DataManager;
class ParticleBurst;
class Text;

class AreaManager : public Component {
public:
    int price = 0;
    Text* priceText = nullptr;   // "$" and the price
    GameObject* area = nullptr;  // the extension, switched off until revealed
    DataManager* data = nullptr;
    ParticleBurst* confetti = nullptr;

    void Start() override;  // shows the price
    // Reveals the extension: the spot's collider and price go, the confetti plays.
    void SpawnArea();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
