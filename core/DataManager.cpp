/*
 * Rebuilds one shop area from its saved progress and holds that progress in fields while the area
 * runs. Awake reads the saved flags, counts and levels first, because pricing the unlock spots,
 * revealing the back row and switching on shelves and assistants in LoadData all work from those
 * fields. Start then places the opening customers, so it relies on the flags Awake loaded.
 * Per-product members are reached through pointer-to-member tables, which lets one loop over the
 * products serve all eight. Scene references are tested for null before they are dereferenced
 * here.
 */
#include "core/DataManager.h"

#include "core/Keys.h"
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

// Keys that the first-run reset always writes are read without a default. Should one be
// missing all the same (a damaged save), the store says so once and the scene's value stays.
void LoadRequired(const SaveStore& s, const std::string& key, bool& field) {
    // On the missing-key branch the read without a default is made only for its report: the comma
    // operator discards its value and the field is assigned to itself.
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

using D = DataManager;
// The entries of this and the following tables must stand in ProductType order, water third and
// cereal fourth, unlike ShelfType. A swapped pair would still compile but tie one product to
// another's field.
const ProductFields<D, bool> D::ShelvesUnlocked{
    {&D::apple, &D::milk, &D::water, &D::cereal, &D::banana, &D::egg, &D::fish, &D::meat}};
const ProductFields<D, bool> D::AssistantsHired{
    {&D::appleD, &D::milkD, &D::waterD, &D::cerealD, &D::bananaD, &D::eggD, &D::fishD, &D::meatD}};
const ProductFields<D, GameObject*> D::ShelfObjects{{&D::appleShelf, &D::milkShelf, &D::waterShelf,
                                                     &D::cerealShelf, &D::bananaShelf, &D::eggShelf,
                                                     &D::fishShelf, &D::meatShelf}};
const ProductFields<D, GameObject*> D::InventoryObjects{{&D::appleInv, &D::milkInv, &D::waterInv,
                                                         &D::cerealInv, &D::bananaInv, &D::eggInv,
                                                         &D::fishInv, &D::meatInv}};
const ProductFields<D, GameObject*> D::UnlockSpots{{&D::AppleUn, &D::MilkUn, &D::WaterUn,
                                                    &D::CerealUn, &D::BananaUn, &D::EggUn,
                                                    &D::FishUn, &D::MeatUn}};
const ProductFields<D, GameObject*> D::Assistants{{&D::appleBoy, &D::milkBoy, &D::waterBoy,
                                                   &D::cerealBoy, &D::bananaBoy, &D::eggBoy,
                                                   &D::fishBoy, &D::meatBoy}};
const ProductFields<D, ShelfManager*> D::ShelfLists{{&D::AppleList, &D::MilkList, &D::WaterList,
                                                     &D::CerealList, &D::BananaList, &D::EggList,
                                                     &D::FishList, &D::MeatList}};

// Returns a reference into this object, so Awake can pass the flag to LoadRequired to be filled.
bool& DataManager::ShelfUnlocked(ProductType t) {
    return ShelvesUnlocked(*this, t);
}
bool& DataManager::AssistantHired(ProductType t) {
    return AssistantsHired(*this, t);
}
GameObject* DataManager::ShelfObject(ProductType t) const {
    return ShelfObjects(*this, t);
}
GameObject* DataManager::InventoryObject(ProductType t) const {
    return InventoryObjects(*this, t);
}
ShelfManager* DataManager::ShelfList(ProductType t) const {
    return ShelfLists(*this, t);
}
GameObject* DataManager::UnlockSpot(ProductType t) const {
    return UnlockSpots(*this, t);
}
GameObject* DataManager::Assistant(ProductType t) const {
    return Assistants(*this, t);
}

void DataManager::Awake() {
    Instance = this;
    // Buying a shelf or hiring an assistant wakes it mid-play: its room is made now.
    for (ProductType t : kAllProducts) {
        if (ShelfManager* shelf = ShelfList(t)) shelf->Prepare();
        if (GameObject* boy = Assistant(t))
            if (auto* d = boy->GetComponent<DeliveryBoyManager>()) d->Prepare();
    }
    Services& services = GetWorld().GetServices();
    const SaveStore& saves = services.Saves();
    const int area = areaNumber;

    // An absent or empty saved ladder leaves the scene's prices in place. A stored one replaces
    // them whole, so the length can change too, which is why UpdatePrice checks its index.
    const std::string priceKey = Keys::PriceLadder.For(area);
    if (saves.HasKey(priceKey)) {
        std::vector<int32_t> ladder = saves.GetIntArray(priceKey, {});
        if (!ladder.empty()) unlockPrice.assign(ladder.begin(), ladder.end());
    }
    LoadRequired(saves, Keys::ShelvesBought.For(area), shelfUnlockNumber);
    for (ProductType t : kAllProducts)
        LoadRequired(saves, Keys::ShelfBought[ProductIndex(t)].For(area), ShelfUnlocked(t));
    // The spawn time lives in the spawner itself, so without a spawner its key is not read.
    if (c1) LoadRequired(saves, Keys::SpawnTime1.For(area), c1->spawnTime);
    if (c2) LoadRequired(saves, Keys::SpawnTime2.For(area), c2->spawnTime);
    if (AssistantUpdateManager* a = assistantUpdateManager) {
        LoadRequired(saves, std::string(Keys::AssistantRadius.Name()), a->currentRadious);
        LoadRequired(saves, std::string(Keys::AssistantSpeed.Name()), a->currentSpeed);
        LoadRequired(saves, std::string(Keys::AssistantCapacity.Name()), a->currentCapacity);
        // Clamping waits for all three reads and comes before LoadData copies these levels to the
        // hired assistants.
        a->ClampLevels();
    }
    if (shelfUnlockNumber >= 1 && areaNumber == 1 && staffDesk &&
        saves.GetInt(Keys::TutorialIndex.Name(), 0) >= 5)
        staffDesk->transform.SetLocalScale(Vector3(1.0f));

    // Needs both the ladder and the bought count, so it cannot move above their loading.
    UpdatePrice();

    // Which spots are revealed is worked out again from the bought count at each load.
    if (shelfUnlockNumber >= kBackRowOpensAfter) {
        ShowBackRowSpots();
        if (shelfUnlockNumber >= 7 && areaNumber == 1 && player && player->tutorial &&
            player->tutorial->MapNavigator)
            player->tutorial->MapNavigator->SetActive(true);
        if (shelfUnlockNumber >= 10)
            for (size_t i = 10; i < unlockers.size(); ++i)
                if (unlockers[i]) unlockers[i]->gameObject->SetActive(true);
    }

    for (ProductType t : kAllProducts)
        LoadRequired(saves, Keys::AssistantHired[ProductIndex(t)].For(area), AssistantHired(t));
    numOfAssitantUnlocked = saves.GetInt(Keys::AssistantsUnlocked.For(area), 0);

    // Must come after the shelf flags, the hired flags and the assistant levels are loaded, since
    // it reads all three.
    LoadData();

    // Only one of the two spawners waits before its first customer, so they do not send
    // their first customers together.
    CustomerSpawner* delayed = GetWorld().random.Range(0, 2) == 0 ? c1 : c2;
    // If the drawn spawner is absent, the other one is not delayed in its place.
    if (delayed) delayed->StartOnDelay = true;
}

// The test matters when another DataManager has already woken and taken Instance: destroying the
// older one must not clear the newer one's pointer.
void DataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Applies the loaded flags to the scene. It only acts on what is unlocked or hired; locked shelves
// and unhired assistants keep the state the scene gave them.
void DataManager::LoadData() {
    for (ProductType t : kAllProducts) {
        if (!ShelfUnlocked(t)) continue;
        Show(ShelfObject(t), true);
        Show(InventoryObject(t), true);
        if (t != ProductType::Type01) Show(UnlockSpot(t), false);  // the apple shelf has none
    }
    for (ProductType t : kAllProducts) {
        GameObject* boy = Assistant(t);
        if (!AssistantHired(t) || !boy) continue;
        if (GameObject* shelf = ShelfObject(t)) {
            // The shelf's x and y are kept: a shelf at z 10 puts its assistant at z 7. Without a
            // shelf object the assistant stays where the scene placed it.
            Vector3 at = shelf->transform.Position();
            at.z -= 3.0f;  // the assistant waits in front of its shelf
            boy->transform.SetPosition(at);
        }
        boy->SetActive(true);
        if (auto* d = boy->GetComponent<DeliveryBoyManager>(); d && assistantUpdateManager) {
            // These are copies of the current levels, so an upgrade made later does not reach the
            // assistant through these lines alone.
            d->mainSpeed = assistantUpdateManager->currentSpeed;
            d->maxCap = assistantUpdateManager->currentCapacity;
            d->SetMagnet(assistantUpdateManager->currentRadious);
        }
    }
    UpdateAssistantUnlockPanel();
}

// Gives every unlock spot the same price, that of the next purchase, whichever spot is bought.
// With 2 shelves bought, each spot shows unlockPrice[2], the third entry.
void DataManager::UpdatePrice() {
    // Seven shelves are for sale besides the free apple one, so counts 0 to 6 have a next price
    // and 7 has none. If the ladder is too short, for example 5 entries with 5 bought, the spots
    // keep their price and the gap is logged.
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
    // Kept outside the price branch because it applies just when no price is left. It also runs
    // from Awake, so a reloaded area with 7 bought opens its boundary again.
    if (shelfUnlockNumber == 7 && areaBoundary) areaBoundary->SetActive(false);
}

// Shortens both intervals by the same amount: 11 less 0.5 gives 10.5. Only the spawners' fields
// change here; nothing is written to the save.
void DataManager::ReduceSpawnTime(float reduceAmount) {
    if (c1) c1->spawnTime -= reduceAmount;
    if (c2) c2->spawnTime -= reduceAmount;
}

void DataManager::Start() {
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    if (prefs.GetInt(Keys::GameOpened.Name()) == 0) prefs.SetInt(Keys::GameOpened.Name(), 1);
    InitialCustomerSpawner();
}

// The apple shelf is handled apart from the others: its opening customer comes only if the
// preference says a first customer was placed before. The other shelves need only be unlocked.
void DataManager::InitialCustomerSpawner() {
    if (apple && GetWorld().GetServices().Prefs().GetInt(Keys::FirstCustomer.Name()) == 1)
        ActivateFirstCustomer();
    if (!initialCustomerManager) return;
    for (ProductType t : kAllProducts) {
        if (t != ProductType::Type01 && ShelfUnlocked(t))
            initialCustomerManager->ActivateInitialCustomer(ShelfList(t), t);
    }
}

// The flag limits this to one run per DataManager, however often it is called. Setting the
// preference makes InitialCustomerSpawner place the apple customer by itself the next time an area
// starts.
void DataManager::ActivateFirstCustomer() {
    if (firstCustomerSPawned) return;
    firstCustomerSPawned = true;
    if (initialCustomerManager)
        initialCustomerManager->ActivateInitialCustomer(AppleList, ProductType::Type01);
    GetWorld().GetServices().Prefs().SetInt(Keys::FirstCustomer.Name(), 1);
}

void DataManager::UpdateAssistantUnlockPanel() {
    // After the eighth hire there is no next price; every row shows its assistant hired then.
    // A ladder too short for the next hire (said once by the hire manager) leaves the rows
    // without an offer.
    int price = 0;
    // Without a hire manager the rows count as priced and the price passed on is 0.
    const bool priced = !hireManagerArea01 || hireManagerArea01->NextPrice(price);
    if (!assistantUnlockPanelControlAera01) return;
    // Walks the rows in ShelfType order but reads the flags by product. Row 2 is Cereal, which
    // maps to Type04, so it reads cereal and cerealD; using the row number directly would read
    // water's flags.
    for (int s = 0; s < kProductCount; ++s) {
        const auto shelfType = static_cast<ShelfType>(s);
        const ProductType product = ProductTypeOf(shelfType);  // cereal and water swap here
        assistantUnlockPanelControlAera01->UpdateSinglePanel(
            shelfType, AssistantHired(product), ShelfUnlocked(product) && priced, price);
    }
}

// Each shelf and the cash counter write their own contents; shelves are asked whether or not they
// are unlocked.
void DataManager::SaveShelfData() {
    for (ProductType t : kAllProducts)
        if (ShelfManager* shelf = ShelfList(t)) shelf->SaveItemCount();
    if (cashCounterManager) cashCounterManager->SaveCashInDesk();
}

// The size test lets an area with fewer spots pass, and showing a spot twice does no harm, so this
// can be called again.
void DataManager::ShowBackRowSpots() {
    for (size_t i = kBackRowOpensAfter; i < kBackRowEnd && i < unlockers.size(); ++i)
        if (unlockers[i]) unlockers[i]->gameObject->SetActive(true);
}

// The product flags are labelled with their save-key stems, so they can be matched to the stored
// entries.
void DataManager::Inspect(Inspector& v) {
    v.Field("areaNumber", areaNumber);
    for (ProductType t : kAllProducts)
        v.Field(Keys::ShelfBought[ProductIndex(t)].stem, ShelvesUnlocked(*this, t));
    for (ProductType t : kAllProducts)
        v.Field(Keys::AssistantHired[ProductIndex(t)].stem, AssistantsHired(*this, t));
    v.Field("unlockPrice", unlockPrice);
    v.Field("shelfUnlockNumber", shelfUnlockNumber);
    v.Field("numOfAssitantUnlocked", numOfAssitantUnlocked);
    v.Field("UIOpened", UIOpened);
    v.Field("unlockers", unlockers);
    v.Field("areaBoundary", areaBoundary);
    v.Field("firstCustomerSPawned", firstCustomerSPawned);
}

}  // namespace sf
