#include "customers/CashCounterManager.h"

#include "core/DataManager.h"
#include "core/KeyText.h"
#include "core/Keys.h"
#include "core/Tags.h"
#include "core/Wiring.h"
#include "customers/CustomerController.h"
#include "money/CashManager.h"
#include "money/MoneyManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/CameraFollower.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/StaffPanelControl.h"
#include "store/ObjectPoolerControl.h"

namespace sf {

namespace {

constexpr float kServeDelay = 0.5f;          // seconds before the front customer pays
constexpr float kBetweenBills = 0.04f;       // seconds between two collected bills
constexpr size_t kCashierCollectsAbove = 5;  // bills on the desk
constexpr float kCashierDestroyTime = 0.15f;
// Stack layout: three bills side by side, then the next layer.
constexpr int kBillsPerLayer = 3;
constexpr float kBillSpacing = 0.5f;
constexpr float kLayerHeight = 0.25f;
constexpr float kJumpHeight = 1.0f;
constexpr float kJumpSeconds = 0.5f;
// A saved desk larger than this is damaged; no real game piles that much (the spawners stop
// at 100 bills).
constexpr int kMaxRestoredBills = 1000;

}  // namespace

// Holds isOccupied (and ismoneyMove when collecting) for a routine and lets go when the
// routine does, also when it is stopped: a switched-off owner must never leave the counter
// locked. The routine may belong to another object and outlive the counter (a scene
// unloading), so the counter is reached through a handle.
struct CashCounterManager::Hold {
    Hold(CashCounterManager& c, bool collecting) : counter(&c), money(collecting) {
        c.isOccupied = true;
        if (money) c.ismoneyMove = true;
    }
    ~Hold() { Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void Release() {
        CashCounterManager* c = counter.Get();
        if (!held || !c) return;
        held = false;
        c->isOccupied = false;
        if (money) c->ismoneyMove = false;
    }
    Handle<CashCounterManager> counter;
    bool money;
    bool held = true;
};

void CashCounterManager::Awake() {
    Instance = this;
    customers.reserve(32);
    Moneys.reserve(128);
    transform().ReserveChildren(transform().ChildCount() + 128);  // the bills on the desk
    const PrefStore& prefs = GetWorld().GetServices().Prefs();
    isCashier = prefs.GetInt(Keys::CashierHired.For(AreaNumber()), 0) == 1;
    if (cashier) cashier->SetActive(isCashier);
    cashCountNumber = prefs.GetInt(DeskKey(), 0);
    if (GameObject* main = GetWorld().FindWithTag(Tags::MainCamera))
        cam = main->GetComponent<CameraFollower>();
}

void CashCounterManager::Start() {
    canCollectMoney = isCashier && NextShopOpen();
    // The saved bills go back on the desk whether or not a cashier is hired: without one the
    // next save would write an empty desk and the money left there would be lost for good.
    RestoreDesk(cashCountNumber);
}

void CashCounterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int CashCounterManager::AreaNumber() const {
    // The area comes through the player's area state: the counter may wake before it.
    const DataManager* data = player && player->data ? player->data : DataManager::Instance;
    return data ? data->areaNumber : 1;
}

bool CashCounterManager::NextShopOpen() const {
    const PrefStore& prefs = GetWorld().GetServices().Prefs();
    const int area = AreaNumber();
    if (area == 1) return prefs.GetInt(Keys::AreaOpened.For(2), 0) == 1;
    if (area == 2) return prefs.GetInt(Keys::AreaOpened.For(3), 0) == 1;
    return false;
}

void CashCounterManager::RestoreDesk(int bills) {
    if (bills > kMaxRestoredBills) {
        LogLine("counter", "the saved desk holds " + std::to_string(bills) + " bills; keeping " +
                               std::to_string(kMaxRestoredBills));
        bills = kMaxRestoredBills;
    }
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (bills <= 0 || !pools || !pools->moneyPooler) return;
    for (int i = 0; i < bills; ++i) {
        MoneyManager* bill = pools->moneyPooler->PoolAItem();
        bill->gameObject->SetActive(true);
        Moneys.push_back(bill);
        bill->transform().SetPositionAndRotation(StackPlace(Moneys.size() - 1),
                                                 Quaternion(1, 0, 0, 0));
        bill->transform().SetParent(&transform());
    }
}

Vector3 CashCounterManager::StackPlace(size_t k) const {
    const Vector3 base = firstPose ? firstPose->Position() : transform().Position();
    const auto column = static_cast<float>(k % kBillsPerLayer);
    const auto layer = static_cast<float>(k / kBillsPerLayer);
    return base + Vector3(kBillSpacing * column, kLayerHeight * layer, 0);
}

void CashCounterManager::AddCustomer(CustomerController* customerToAdd) {
    if (!customerToAdd) {
        WiringFault("counter", "AddCustomer without a customer");
        return;
    }
    customers.push_back(customerToAdd);
}

void CashCounterManager::AddMoney(MoneyManager* money) {
    if (!money) {
        WiringFault("counter", "AddMoney without a bill");
        return;
    }
    Moneys.push_back(money);
    GetWorld().Tweens().Jump(money->gameObject, StackPlace(Moneys.size() - 1), kJumpHeight, 1,
                             kJumpSeconds);
    money->transform().SetParent(&transform());
    if (!isCashier && AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::MoneyThrow);
}

Routine CashCounterManager::GetCash() {
    while (isOccupied) co_await NextFrame{};
    Hold hold(*this, false);
    if (!customers.empty()) {
        co_await WaitForSeconds{kServeDelay};
        if (!customers.empty()) {  // the wait may have outlived a customer switched off
            CustomerController* first = customers.front();
            first->isCash = false;
            first->SpawnMoney();
            StartRoutine(first->MoveToExit());
            customers.erase(customers.begin());
        }
    }
    hold.Release();
    if (NextShopOpen() && Moneys.size() > kCashierCollectsAbove && isCashier && cashier)
        StartRoutine(GetMoney(&cashier->transform, false, kCashierDestroyTime));
}

Routine CashCounterManager::GetMoney(Transform* Collector, bool isUi, float destroyTime) {
    while (isOccupied) co_await NextFrame{};
    if (Moneys.empty()) co_return;
    if (!Collector) {
        WiringFault("counter", "GetMoney without a collector");
        co_return;
    }
    Hold hold(*this, true);
    for (size_t i = Moneys.size(); i-- > 0;) {
        if (i >= Moneys.size()) continue;
        MoneyManager* bill = Moneys[i];
        bill->SendToPlayer(Collector, isUi, destroyTime);  // takes it off the desk
        // A bill linked to another counter (or already flying) is taken off here.
        if (i < Moneys.size() && Moneys[i] == bill)
            Moneys.erase(Moneys.begin() + static_cast<ptrdiff_t>(i));
        co_await WaitForSeconds{kBetweenBills};
    }
}

void CashCounterManager::UnlockCashier() {
    isCashier = true;
    GetWorld().GetServices().Prefs().SetInt(KeyText(Keys::CashierHired, AreaNumber()), 1);
    if (staffPanel) staffPanel->ClosePanel();
    TweenManager& tweens = GetWorld().Tweens();
    tweens.DelayedCall(0.5f, [this] { RevealCashier(); }).SetLink(this);
    tweens
        .DelayedCall(3.0f,
                     [this] {
                         if (player) ShowOnCamera(&player->transform(), 0.2f);
                     })
        .SetLink(this);
    // Everyone already waiting is served now, one after another.
    const size_t waiting = customers.size();
    for (size_t i = 0; i < waiting; ++i) StartRoutine(GetCash());
    if (CashManager::instance) CashManager::instance->UpdateMoney(-CashierUnlockPrice);
    if (player && player->tutorial && player->tutorial->aura)
        player->tutorial->aura->SetActive(false);  // the tutorial's highlight of this place
}

void CashCounterManager::RevealCashier() {
    if (!cashier) return;
    ShowOnCamera(&cashier->transform, 0.75f);
    cashier->transform.SetLocalScale(Vector3(0.0f));
    cashier->SetActive(true);
    TweenManager& tweens = GetWorld().Tweens();
    tweens.Scale(cashier, 1.0f, 0.15f).SetEase(Ease::Linear).SetDelay(0.95f);
    tweens.PunchScale(cashier, Vector3(0.2f), 0.5f, 10, 1).SetDelay(1.12f);
    tweens
        .DelayedCall(0.95f,
                     [] {
                         if (HapticManager::instance)
                             HapticManager::instance->PlayHaptic(HapticType::Success);
                         if (AudioManager::Instance)
                             AudioManager::Instance->PlaySFX(SFXType::CashierSpawn);
                     })
        .SetLink(this);
}

void CashCounterManager::ShowOnCamera(Transform* target, float smoothTime) {
    if (!cam) return;
    cam->target = target;
    cam->smoothSpeed = smoothTime;
}

std::string CashCounterManager::DeskKey() const {
    return Keys::DeskBills.For(AreaNumber());
}

void CashCounterManager::SaveCashInDesk() {
    GetWorld().GetServices().Prefs().SetInt(KeyText(Keys::DeskBills, AreaNumber()),
                                            static_cast<int32_t>(Moneys.size()));
}

void CashCounterManager::Inspect(Inspector& v) {
    v.Field("customers", customers);
    v.Field("Moneys", static_cast<long long>(Moneys.size()));
    v.Field("isOccupied", isOccupied);
    v.Field("ismoneyMove", ismoneyMove);
    v.Field("isCashier", isCashier);
    v.Field("cashier", cashier);
    v.Field("cashCountNumber", cashCountNumber);
    v.Field("canCollectMoney", canCollectMoney);
    v.Field("CashierUnlockPrice", CashierUnlockPrice);
    v.Field("firstPose", firstPose);
    v.Field("cam", cam);
}

}  // namespace sf
