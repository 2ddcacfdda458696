// A pool of bills (30 by default): the customers' or the truck's. Bills are linked to the
// scene's cash counter and player, looked up once when the pool is created.
#pragma once

#include "platform/GameObject.h"
#include "store/ObjectPool.h"

namespace sf {

class CashCounterManager;
class MoneyManager;
class PlayerManager;

class MoneyPooler : public Component, public ObjectPool<MoneyManager> {
public:
    // A busy counter piles bills past the pool now and then (the search does not wrap round):
    // spares made with the pool, so that growing builds nothing.
    MoneyPooler() { spareItems = 32; }
    CashCounterManager* cashCounterManager = nullptr;
    PlayerManager* player = nullptr;

    void Awake() override;
    void SpawnItems();
    MoneyManager* SpawnItem();
    MoneyManager* PoolAItem();
    void PutBackAItem(MoneyManager* bill);

    void Inspect(Inspector& v) override;

private:
    void FindLinks();
    void Link(MoneyManager& bill) const;
    bool linksFound_ = false;
};

}  // namespace sf
