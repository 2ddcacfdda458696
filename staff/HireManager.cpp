/*
 * Sells assistants one at a time and decides what the sign at the desk shows. A purchase checks
 * the ladder price and the hired flag, records the hire, charges the wallet, wakes the assistant
 * with the current upgrade levels, shortens the customer spawn time and saves. Separately, the
 * money event leads to OnCashIncreased, which works out the sign afresh from the wallet, the saved
 * counters and DataManager. The number of hires in the area, kept in the preferences, is both the
 * index into the price ladder and the limit on further hires.
 */
#include "staff/HireManager.h"

#include "core/Keys.h"

#include <string>

#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "customers/CashCounterManager.h"
#include "money/CashManager.h"
#include "platform/Animator.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/DeliveryBoyManager.h"

namespace sf {

namespace {
// Besides naming the tween, this id is the record of whether the sign is up: no separate flag
// exists. The shrinking tween therefore needs an id of its own.
constexpr std::string_view kWave = "HireManagerWave";
constexpr std::string_view kWaveDown = "HireManagerWaveDown";
constexpr std::string_view kDboy = Keys::AssistantsHiredAllAreas.stem;
constexpr float kFewerSecondsPerHire = 0.35f;  // both spawners send customers this much sooner
}  // namespace

// The handler captures this, so OnDisable has to remove it under the same owner.
void HireManager::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnCashIncreased(); });
}

void HireManager::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void HireManager::Start() {
    OnCashIncreased();
}

int HireManager::AreaNumber() const {
    const DataManager* d = data ? data : DataManager::Instance;
    return d ? d->areaNumber : 1;
}

const std::string& HireManager::IndexKey() const {
    // Made once: the key is longer than a string keeps without the heap, and it is read on
    // every wallet change.
    const int area = AreaNumber();
    // The area is compared too, so a change of area rebuilds the key instead of reading the former
    // area's counter.
    if (indexKey_.empty() || indexKeyArea_ != area) {
        indexKey_ = Keys::AssistantsBought.For(area);
        indexKeyArea_ = area;
    }
    return indexKey_;
}

int HireManager::AssistantsBought() const {
    return GetWorld().GetServices().Prefs().GetInt(IndexKey(), 0);
}

// With k assistants bought, entry k is the next price: after two hires the third entry, index 2,
// is read.
bool HireManager::NextPrice(int& price) {
    const int k = AssistantsBought();
    if (k >= kAssistants) return false;  // all hired: the ladder is not read
    return ladder_.Read(unlockPrice, k, price);
}

void HireManager::UnlockAsst(ShelfType shelfType) {
    GameObject* const assistants[] = {a1, a2, a3, a4, a5, a6, a7, a8};
    const int i = static_cast<int>(shelfType);
    if (i < 0 || i >= kAssistants) return;
    UnlockAssitant(assistants[i], shelfType);
}

void HireManager::UnlockAssitant(GameObject* assistant, ShelfType shelfType) {
    CashManager* wallet = CashManager::instance;
    DataManager* d = data ? data : DataManager::Instance;
    int price = 0;
    // A press after the eighth hire, or past a short ladder, buys nothing.
    if (!wallet || !d || !NextPrice(price) || wallet->money < price) return;
    // Guards the design leaves to the panel, kept here too: a second press in the same frame
    // or on a shelf already staffed must not charge again.
    if (d->AssistantHired(ProductTypeOf(shelfType))) return;
    const int k = AssistantsBought();
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    // The counters and the hired flag are written before the wallet changes, so a handler run by
    // that change already sees this hire and prices the next one. The price itself was read
    // earlier, since NextPrice would now give entry k + 1.
    d->numOfAssitantUnlocked += 1;
    EnableDataAsstUnlock(shelfType);
    prefs.SetInt(IndexKey(), k + 1);
    wallet->UpdateMoney(-price);
    prefs.SetInt(kDboy, prefs.GetInt(kDboy, 0) + 1);
    if (assistant) UnlockedAssistanceManager(assistant);
    d->ReduceSpawnTime(kFewerSecondsPerHire);
    if (SaveManager::Instance) SaveManager::Instance->SaveData();
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendAssitantUnlock(d->areaNumber, shelfType, price);
}

void HireManager::UnlockedAssistanceManager(GameObject* assistant) {
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::Success);
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::CashierSpawn, 1);
    assistant->SetActive(true);
    // Flattened to zero height, the assistant grows up from the floor in 0.15 s; the punch waits
    // 0.17 s so that the two scale tweens do not overlap.
    assistant->transform.SetLocalScale({1, 0, 1});
    TweenManager& tweens = GetWorld().Tweens();
    tweens.Scale(assistant, 1.0f, 0.15f).SetEase(Ease::Linear);
    tweens.PunchScale(assistant, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1).SetDelay(0.17f);
    // A new hire gets the levels already bought. SetMagnet scales its level: 3.5 at the default
    // reachScale of 0.275 gives a radius of about 0.96 m.
    if (auto* boy = assistant->GetComponent<DeliveryBoyManager>(); boy && assistantUpdate) {
        boy->mainSpeed = assistantUpdate->currentSpeed;
        boy->maxCap = assistantUpdate->currentCapacity;
        boy->SetMagnet(assistantUpdate->currentRadious);
    }
    if (DataManager* d = data ? data : DataManager::Instance) d->UpdateAssistantUnlockPanel();
}

void HireManager::EnableDataAsstUnlock(ShelfType shelfType) {
    DataManager* d = data ? data : DataManager::Instance;
    const int i = static_cast<int>(shelfType);
    if (d && i >= 0 && i < kAssistants) d->AssistantHired(ProductTypeOf(shelfType)) = true;
}

// Hires may not outnumber shelfUnlockNumber + 1, and area 1 also waits until that sum is 3. There,
// a shelfUnlockNumber of 1 gives 2 and is refused; 2 gives 3 and allows a hire while fewer than
// three are bought.
bool HireManager::CanUnlockAssitant() {
    const DataManager* d = data ? data : DataManager::Instance;
    const CashManager* wallet = CashManager::instance;
    if (!d || !wallet) return false;
    const int k = AssistantsBought();
    if (k > kAssistants - 1) return false;  // tested before the ladder is read
    int price = 0;
    if (!ladder_.Read(unlockPrice, k, price) || wallet->money < price) return false;
    const int open = d->shelfUnlockNumber + 1;
    if (d->areaNumber == 1 && open < 3) return false;
    return k < open;
}

// Asks about capacity and speed only, so an affordable magnet step does not raise the sign by
// itself. The strict test wants more money than the price, whereas a hire accepts the exact
// amount. Area 1 also needs three assistants unlocked.
bool HireManager::CanUpdateAssitant() {
    const DataManager* d = data ? data : DataManager::Instance;
    if (!assistantUpdate || !d) return false;
    const bool capacity =
        assistantUpdate->Buyable(static_cast<int>(AssitantUpdateType::Capacity), true);
    const bool speed = assistantUpdate->Buyable(static_cast<int>(AssitantUpdateType::Speed), true);
    if (!capacity && !speed) return false;
    return d->areaNumber != 1 || d->numOfAssitantUnlocked >= 3;
}

void HireManager::OnCashIncreased() {
    const bool upgrade = CanUpdateAssitant();
    const DataManager* d = data ? data : DataManager::Instance;
    const CashManager* wallet = CashManager::instance;
    const bool cashierHired =
        GetWorld().GetServices().Prefs().GetInt(Keys::CashierHired.For(AreaNumber()), 0) == 1;
    const bool cashier = !cashierHired && d && d->shelfUnlockNumber >= 1 && wallet &&
                         cashCounterManager &&
                         wallet->money >= cashCounterManager->CashierUnlockPrice;
    // Hiring takes precedence: the upgrade picture appears only when neither the cashier nor an
    // assistant can be hired.
    if (cashier || CanUnlockAssitant())
        HireManagerWaving(true, false);
    else if (upgrade)
        HireManagerWaving(true, true);
    else
        HireManagerWaving(false, false);
}

void HireManager::HireManagerWaving(bool shouldWave, bool updateCall) {
    TweenManager& tweens = GetWorld().Tweens();
    GameObject* sign = hireImage ? hireImage->gameObject : nullptr;
    if (!shouldWave) {
        // Killing the wave first makes SignShown false at once, while the sign is still shrinking.
        tweens.Kill(kWave);
        if (sign) tweens.Scale(sign, 0.0f, 0.25f).SetId(kWaveDown);
        if (staffanim) staffanim->SetBool("Wave", false);
        if (glow) glow->SetActive(false);
        return;
    }
    ShowPicture(hireImage, updateCall ? UpdateSprite : hireSprite);
    if (tweens.IsTweening(kWave)) return;  // up already: only the picture changed
    // A shrink still running would go on pulling the sign to zero after it is raised again.
    tweens.Kill(kWaveDown);
    tweens.Kill(kWave);
    if (sign) {
        sign->transform.SetLocalScale(Vector3(1.0f));
        // Endless loops keep the id alive until the sign is taken down, which is what the
        // IsTweening tests rely on.
        tweens.Scale(sign, 1.0f, 0.75f).SetLoops(-1, LoopType::Yoyo).SetId(kWave);
    }
    if (staffanim) staffanim->SetBool("Wave", true);
    if (glow) glow->SetActive(true);
}

bool HireManager::SignShown() const {
    return GetWorld().Tweens().IsTweening(kWave);
}

void HireManager::Inspect(Inspector& v) {
    v.Field("unlockPrice", unlockPrice);
    v.Field("signShown", SignShown());
    v.Field("signPicture", Shows(hireImage, UpdateSprite) ? "update"
                           : Shows(hireImage, hireSprite) ? "hire"
                                                          : "");
}

}  // namespace sf
