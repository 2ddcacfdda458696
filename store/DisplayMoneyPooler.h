// The pool of floating "+$" amounts (30 by default).
#pragma once

#include "platform/GameObject.h"
#include "store/ObjectPool.h"

namespace sf {

class DisplayMoneyControl;

class DisplayMoneyPooler : public Component, public ObjectPool<DisplayMoneyControl> {
public:
    // Amounts pop up in bursts (a truck's payment): the pool grows into spares now and then.
    DisplayMoneyPooler() { spareItems = 32; }
    void SpawnItems();
    DisplayMoneyControl* SpawnItem();
    DisplayMoneyControl* PoolAItem();
    void PutBackAItem(DisplayMoneyControl* amount);

    void Inspect(Inspector& v) override;
};

}  // namespace sf
