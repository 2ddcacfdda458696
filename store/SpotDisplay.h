// How an unlock spot shows its state, a look only: bright when the wallet can pay its price
// and dim when it cannot, and a border round the patch that fills while the player stands on
// it (then stays full while the price counts down). Reads the spot, the wallet and the
// player; changes nothing they do.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class Look;
class PlayerManager;
class ShelfUnlockManager;

class SpotDisplay : public Component {
public:
    ShelfUnlockManager* spot = nullptr;
    Look* patch = nullptr;
    std::vector<Look*> border;        // in filling order, clockwise from the far edge's middle
    Vector3 halfSize{1.2f, 0, 0.9f};  // the patch's footprint, local

    void Update() override;
    // 0 … 1: how much of the border is filled.
    float Fill() const { return fill_; }
    bool Affordable() const { return affordable_; }

private:
    PlayerManager* player_ = nullptr;
    float fill_ = 0;
    bool affordable_ = false;
};

}  // namespace sf
