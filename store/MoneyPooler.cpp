/*
 * Supplies bills that already point to the scene's cash counter and player. Methods that may
 * create a bill call FindLinks first, because Link copies the cached pointers only once, when the
 * bill is made.
 */
#include "store/MoneyPooler.h"

#include "customers/CashCounterManager.h"
#include "money/MoneyManager.h"
#include "platform/Inspector.h"
#include "player/PlayerManager.h"

namespace sf {

void MoneyPooler::Awake() {
    FindLinks();
}

// The holder may fill this pool before this pool's own Awake, so the lookup runs on first need.
void MoneyPooler::FindLinks() {
    if (linksFound_) return;
    // The flag, not the pointers, marks the search as done, so it runs once even if nothing is
    // found.
    linksFound_ = true;
    cashCounterManager = GetWorld().FindObjectOfType<CashCounterManager>();
    player = GetWorld().FindObjectOfType<PlayerManager>();
}

void MoneyPooler::Link(MoneyManager& bill) const {
    bill.cashCounterManager = cashCounterManager;
    bill.player = player;
}

void MoneyPooler::SpawnItems() {
    FindLinks();
    Fill(*gameObject, [this](MoneyManager& bill) { Link(bill); });
}

MoneyManager* MoneyPooler::SpawnItem() {
    FindLinks();
    return MakeOne(*gameObject, [this](MoneyManager& bill) { Link(bill); });
}

MoneyManager* MoneyPooler::PoolAItem() {
    FindLinks();
    return Take(*gameObject, [this](MoneyManager& bill) { Link(bill); });
}

void MoneyPooler::PutBackAItem(MoneyManager* bill) {
    if (!Return(*gameObject, bill)) return;
    // Taking a bill changes only inUse, so fastMove is cleared here or the next user would inherit
    // it.
    bill->fastMove = false;
    bill->gameObject->SetActive(false);
}

void MoneyPooler::Inspect(Inspector& v) {
    InspectPool(v);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("player", player);
}

}  // namespace sf
