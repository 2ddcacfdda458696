#include "core/DataManager.h"

#include "core/Constants.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/DeliveryBoyManager.h"
#include "staff/HireManager.h"
#include "store/ShelfManager.h"
#include "store/ShelfUnlockManager.h"

namespace sf {

namespace {

// The eight-fold fields in product order, so that loops read like the design's lists.
struct ProductFields {
    std::string_view shelfKey;      // "apple" …
    std::string_view assistantKey;  // "appled" …
    bool DataManager::*unlocked;
    bool DataManager::*hired;
    GameObject* DataManager::*shelf;
    GameObject* DataManager::*inventory;
    ShelfManager* DataManager::*list;
    GameObject* DataManager::*spot;
    GameObject* DataManager::*boy;
};

using D = DataManager;
const ProductFields kProducts[kProductCount] = {
    {Constants::apple, Constants::appled, &D::apple, &D::appleD, &D::appleShelf, &D::appleInv,
     &D::AppleList, &D::AppleUn, &D::appleBoy},
    {Constants::milk, Constants::milkd, &D::milk, &D::milkD, &D::milkShelf, &D::milkInv,
     &D::MilkList, &D::MilkUn, &D::milkBoy},
    {Constants::water, Constants::waterd, &D::water, &D::waterD, &D::waterShelf, &D::waterInv,
     &D::WaterList, &D::WaterUn, &D::waterBoy},
    {Constants::cereal, Constants::cereald, &D::cereal, &D::cerealD, &D::cerealShelf, &D::cerealInv,
     &D::CerealList, &D::CerealUn, &D::cerealBoy},
    {Constants::banana, Constants::bananad, &D::banana, &D::bananaD, &D::bananaShelf, &D::bananaInv,
     &D::BananaList, &D::BananaUn, &D::bananaBoy},
    {Constants::egg, Constants::eggd, &D::egg, &D::eggD, &D::eggShelf, &D::eggInv, &D::EggList,
     &D::EggUn, &D::eggBoy},
    {Constants::fish, Constants::fishd, &D::fish, &D::fishD, &D::fishShelf, &D::fishInv,
     &D::FishList, &D::FishUn, &D::fishBoy},
    {Constants::meat, Constants::meatd, &D::meat, &D::meatD, &D::meatShelf, &D::meatInv,
     &D::MeatList, &D::MeatUn, &D::meatBoy},
};

const ProductFields& Of(ProductType t) {
    return kProducts[static_cast<size_t>(t) % kProductCount];
}

// Keys that the first-run reset always writes are read without a default. Should one be
// missing all the same (a damaged save), the store says so once and the scene's value stays.
void LoadRequired(const SaveStore& s, const std::string& key, bool& field) {
    field = s.HasKey(key) ? s.GetBool(key, field) : (s.GetBool(key), field);
}
void LoadRequired(const SaveStore& s, const std::string& key, int& field) {
    field = s.HasKey(key) ? s.GetInt(key, field) : (s.GetInt(key), field);
}
void LoadRequired(const SaveStore& s, const std::string& key, float& field) {
    field = s.HasKey(key) ? s.GetFloat(key, field) : (s.GetFloat(key), field);
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

bool& DataManager::ShelfUnlocked(ProductType t) {
    return this->*Of(t).unlocked;
}
bool& DataManager::AssistantHired(ProductType t) {
    return this->*Of(t).hired;
}
GameObject* DataManager::ShelfObject(ProductType t) const {
    return this->*Of(t).shelf;
}
GameObject* DataManager::InventoryObject(ProductType t) const {
    return this->*Of(t).inventory;
}
ShelfManager* DataManager::ShelfList(ProductType t) const {
    return this->*Of(t).list;
}
GameObject* DataManager::UnlockSpot(ProductType t) const {
    return this->*Of(t).spot;
}
GameObject* DataManager::Assistant(ProductType t) const {
    return this->*Of(t).boy;
}

void DataManager::Awake() {
    Instance = this;
    Services& services = GetWorld().GetServices();
    const SaveStore& saves = services.Saves();
    auto key = [this](std::string_view stem) { return Constants::AreaKey(stem, areaNumber); };

    const std::string priceKey = key(Constants::price);
    if (saves.HasKey(priceKey)) {
        std::vector<int32_t> ladder = saves.GetIntArray(priceKey, {});
        if (!ladder.empty()) unlockPrice.assign(ladder.begin(), ladder.end());
    }
    LoadRequired(saves, key(Constants::unlockNum), shelfUnlockNumber);
    for (const ProductFields& p : kProducts)
        LoadRequired(saves, key(p.shelfKey), this->*p.unlocked);
    if (c1) LoadRequired(saves, key(Constants::c1), c1->spawnTime);
    if (c2) LoadRequired(saves, key(Constants::c2), c2->spawnTime);
    if (assistantUpdateManager) {
        LoadRequired(saves, std::string(Constants::hr1), assistantUpdateManager->currentRadious);
        LoadRequired(saves, std::string(Constants::hs1), assistantUpdateManager->currentSpeed);
        LoadRequired(saves, std::string(Constants::hc1), assistantUpdateManager->currentCapacity);
        assistantUpdateManager->ClampLevels();
    }
    if (shelfUnlockNumber >= 1 && areaNumber == 1 && staffDesk &&
        saves.GetInt(Constants::TutorialIndex, 0) >= 5)
        staffDesk->transform.SetLocalScale(Vector3(1.0f));

    UpdatePrice();

    if (shelfUnlockNumber >= 3) {
        for (size_t i = 3; i <= 6 && i < unlockers.size(); ++i)
            if (unlockers[i]) unlockers[i]->gameObject->SetActive(true);
        if (shelfUnlockNumber >= 7 && areaNumber == 1 && player && player->tutorial &&
            player->tutorial->MapNavigator)
            player->tutorial->MapNavigator->SetActive(true);
        if (shelfUnlockNumber >= 10)
            for (size_t i = 10; i < unlockers.size(); ++i)
                if (unlockers[i]) unlockers[i]->gameObject->SetActive(true);
    }

    for (const ProductFields& p : kProducts)
        LoadRequired(saves, key(p.assistantKey), this->*p.hired);
    numOfAssitantUnlocked = saves.GetInt(key(Constants::numberOfAssitantUnlocked), 0);

    LoadData();

    // Only one of the two spawners waits before its first customer, so they do not send
    // their first customers together.
    CustomerSpawner* delayed = GetWorld().random.Range(0, 2) == 0 ? c1 : c2;
    if (delayed) delayed->StartOnDelay = true;
}

void DataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DataManager::LoadData() {
    for (int i = 0; i < kProductCount; ++i) {
        const ProductFields& p = kProducts[i];
        if (!(this->*p.unlocked)) continue;
        Show(this->*p.shelf, true);
        Show(this->*p.inventory, true);
        if (i != 0) Show(this->*p.spot, false);  // the apple shelf has no spot to hide
    }
    for (const ProductFields& p : kProducts) {
        GameObject* boy = this->*p.boy;
        if (!(this->*p.hired) || !boy) continue;
        if (GameObject* shelf = this->*p.shelf) {
            Vector3 at = shelf->transform.Position();
            at.z -= 3.0f;  // the assistant waits in front of its shelf
            boy->transform.SetPosition(at);
        }
        boy->SetActive(true);
        if (auto* d = boy->GetComponent<DeliveryBoyManager>(); d && assistantUpdateManager) {
            d->mainSpeed = assistantUpdateManager->currentSpeed;
            d->maxCap = assistantUpdateManager->currentCapacity;
            d->SetMagnet(assistantUpdateManager->currentRadious);
        }
    }
    UpdateAssistantUnlockPanel();
}

void DataManager::UpdatePrice() {
    if (shelfUnlockNumber <= 6) {
        if (shelfUnlockNumber >= 0 && shelfUnlockNumber < static_cast<int>(unlockPrice.size())) {
            const int next = unlockPrice[static_cast<size_t>(shelfUnlockNumber)];
            for (ShelfUnlockManager* spot : unlockers)
                if (spot) spot->SetPrice(next);
        } else {
            LogLine("area", "the price ladder of area " + std::to_string(areaNumber) +
                                " has no entry " + std::to_string(shelfUnlockNumber));
        }
    }
    if (shelfUnlockNumber == 7 && areaBoundary) areaBoundary->SetActive(false);
}

void DataManager::ReduceSpawnTime(float reduceAmount) {
    if (c1) c1->spawnTime -= reduceAmount;
    if (c2) c2->spawnTime -= reduceAmount;
}

void DataManager::Start() {
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    if (prefs.GetInt(Constants::GameOpened) == 0) prefs.SetInt(Constants::GameOpened, 1);
    InitialCustomerSpawner();
}

void DataManager::InitialCustomerSpawner() {
    if (apple && GetWorld().GetServices().Prefs().GetInt(Constants::FirstCustomer) == 1)
        ActivateFirstCustomer();
    if (!initialCustomerManager) return;
    for (int i = 1; i < kProductCount; ++i) {
        const auto t = static_cast<ProductType>(i);
        if (ShelfUnlocked(t)) initialCustomerManager->ActivateInitialCustomer(ShelfList(t), t);
    }
}

void DataManager::ActivateFirstCustomer() {
    if (firstCustomerSPawned) return;
    firstCustomerSPawned = true;
    if (initialCustomerManager)
        initialCustomerManager->ActivateInitialCustomer(AppleList, ProductType::Type01);
    GetWorld().GetServices().Prefs().SetInt(Constants::FirstCustomer, 1);
}

void DataManager::UpdateAssistantUnlockPanel() {
    // After the eighth hire there is no next price; every row shows its assistant hired then.
    // A ladder too short for the next hire (said once by the hire manager) leaves the rows
    // without an offer.
    int price = 0;
    const bool priced = !hireManagerArea01 || hireManagerArea01->NextPrice(price);
    if (!assistantUnlockPanelControlAera01) return;
    for (int s = 0; s < kProductCount; ++s) {
        const auto shelfType = static_cast<ShelfType>(s);
        const ProductType product = ProductTypeOf(shelfType);  // cereal and water swap here
        assistantUnlockPanelControlAera01->UpdateSinglePanel(
            shelfType, AssistantHired(product), ShelfUnlocked(product) && priced, price);
    }
}

void DataManager::SaveShelfData() {
    for (const ProductFields& p : kProducts)
        if (ShelfManager* shelf = this->*p.list) shelf->SaveItemCount();
    if (cashCounterManager) cashCounterManager->SaveCashInDesk();
}

void DataManager::Inspect(Inspector& v) {
    v.Field("areaNumber", areaNumber);
    for (const ProductFields& p : kProducts) v.Field(p.shelfKey, this->*p.unlocked);
    for (const ProductFields& p : kProducts) v.Field(p.assistantKey, this->*p.hired);
    v.Field("unlockPrice", unlockPrice);
    v.Field("shelfUnlockNumber", shelfUnlockNumber);
    v.Field("numOfAssitantUnlocked", numOfAssitantUnlocked);
    v.Field("UIOpened", UIOpened);
    v.Field("unlockers", unlockers);
    v.Field("areaBoundary", areaBoundary);
    v.Field("firstCustomerSPawned", firstCustomerSPawned);
}

}  // namespace sf
