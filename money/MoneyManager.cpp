#include "money/MoneyManager.h"

#include <algorithm>

#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "store/ObjectPoolerControl.h"

namespace sf {

namespace {
constexpr float kSpeed = 5;              // world units per second at the start of the flight
constexpr float kCollectorRise = 1.25f;  // bills fly to just above the collector
constexpr float kLiftOff = 0.5f;         // seconds the bill waits before it flies
}  // namespace

void MoneyManager::OnEnable() {
    if (!player) player = GetWorld().FindObjectOfType<PlayerManager>();
    if (!cashCounterManager) cashCounterManager = GetWorld().FindObjectOfType<CashCounterManager>();
}

void MoneyManager::SendToPlayer(Transform* Collector, bool isUi, float destroyTime) {
    if (!Collector || flying_) return;
    if (!fastMove && cashCounterManager) {
        auto& desk = cashCounterManager->Moneys;
        desk.erase(std::remove(desk.begin(), desk.end(), this), desk.end());
    }
    transform().SetParent(nullptr);
    owed_ = true;  // off the desk: from now on only this bill stands for its value
    StartRoutine(MoveFromTo(Collector, isUi, destroyTime));
}

// The bill's value counts as it sets off, at the value a bill has now.
void MoneyManager::Credit() {
    if (!owed_) return;
    owed_ = false;
    if (CashManager::instance)
        CashManager::instance->UpdateMoney(
            CashManager::instance->increaseAmount,
            isTruckMoney ? IncomeSource::Trucks : IncomeSource::WalkIns);
}

// Switched off before it set off (its scene unloading while the player walks out by the map
// exit and the cashier collects): it has left the desk, so it pays now or never. The pools
// are the shop's last objects, torn down before the wallet.
void MoneyManager::OnDisable() {
    Credit();
}

Routine MoneyManager::MoveFromTo(Transform* collector, bool isUi, float destroyTime) {
    flying_ = true;
    flightEnded_ = false;
    co_await WaitForSeconds{kLiftOff};
    Credit();
    const Vector3 target = collector->Position() + Vector3(0, kCollectorRise, 0);
    const float distance = std::max(glm::distance(transform().Position(), target), 1e-3f);
    const float step = kSpeed / distance * GetWorld().time.fixedDeltaTime;
    float t = 0;
    GetWorld().Tweens().DelayedCall(destroyTime, [this] { flightEnded_ = true; }).SetLink(this);
    if (isUi && player) player->UIMoneyGenerate();
    while (t <= 1 && !flightEnded_) {
        co_await NextPhysicsStep{};
        t += step;
        const Vector3 to = collector->Position() + Vector3(0, kCollectorRise, 0);
        // Each step starts from where the bill is, so it closes in faster than steadily.
        transform().SetPosition(Lerp(transform().Position(), to, std::clamp(t, 0.0f, 1.0f)));
    }
    Land(collector);
}

void MoneyManager::Land(Transform* collector) {
    flying_ = false;
    transform().SetPosition(collector->Position());
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    MoneyPooler* pool = !pools         ? nullptr
                        : isTruckMoney ? pools->moneyPoolerTruck
                                       : pools->moneyPooler;
    if (!pool) {
        WiringFault("money", "there is no bill pool to put '" + gameObject->name + "' back in");
        return;
    }
    pool->PutBackAItem(this);
}

void MoneyManager::Inspect(Inspector& v) {
    v.Field("fastMove", fastMove);
    v.Field("inUse", inUse);
    v.Field("isTruckMoney", isTruckMoney);
    v.Field("flying", flying_);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("player", player);
}

}  // namespace sf
