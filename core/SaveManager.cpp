#include "core/SaveManager.h"

#include "core/DataManager.h"
#include "core/KeyText.h"
#include "core/Keys.h"
#include "core/Products.h"
#include "customers/CustomerSpawner.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "staff/AssistantUpdateManager.h"

namespace sf {

namespace {
// A new area's spawn interval and a new game's pick-up radius are the keys' defaults.
const float kFirstRunSpawnTime = Keys::SpawnTime1.Float();  // seconds between customers
const float kFirstRunRadius = Keys::AssistantRadius.Float();
}  // namespace

void SaveManager::Awake() {
    Instance = this;
    if (!data) return;
    Services& services = GetWorld().GetServices();
    const int area = data->areaNumber;
    const std::string loaded = Keys::AreaPrepared.For(area);
    if (services.Prefs().HasKey(loaded)) return;
    // The mark lives in the other store: with the preferences lost and the progress kept, a
    // reset would write a fresh area over the player's saved one.
    if (services.Saves().HasKey(Keys::ShelfBought[0].For(area))) {
        LogLine("save", "area " + std::to_string(area) +
                            " is saved but its preference mark is missing; keeping the progress");
        services.Prefs().SetInt(loaded, 1);
        return;
    }
    Reset();
}

void SaveManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void SaveManager::OnApplicationQuit() {
    SaveData();
}

void SaveManager::Reset() {
    Services& services = GetWorld().GetServices();
    SaveStore& saves = services.Saves();
    const int area = data->areaNumber;
    AssistantUpdateManager* assistants = data->assistantUpdateManager;

    // 1. A new game: the wallet, the tutorial, the assistants and the other areas' counters.
    if (area == 1) {
        if (CashManager::instance) CashManager::instance->money = 0;
        if (assistants) assistants->currentRadious = kFirstRunRadius;
        data->numOfAssitantUnlocked = 0;
        saves.SetInt(Keys::TutorialIndex.Name(), 0);
        saves.SetInt(Keys::Money.Name(), 0);
        saves.SetFloat(Keys::AssistantRadius.Name(), kFirstRunRadius);
        if (assistants) {
            saves.SetFloat(Keys::AssistantSpeed.Name(), assistants->currentSpeed);
            saves.SetInt(Keys::AssistantCapacity.Name(), assistants->currentCapacity);
        }
        for (int a = 1; a <= 3; ++a) {
            saves.SetInt(Keys::AssistantsUnlocked.For(a), 0);
            saves.SetInt(Keys::ShelvesBought.For(a), 0);
        }
    }

    // 2. This area starts with only the apple shelf and no assistants.
    for (ProductType t : kAllProducts) {
        data->ShelfUnlocked(t) = t == ProductType::Type01;
        data->AssistantHired(t) = false;
    }
    if (c1) c1->spawnTime = kFirstRunSpawnTime;
    if (c2) c2->spawnTime = kFirstRunSpawnTime;
    data->shelfUnlockNumber = 0;

    // 3. Write it.
    for (int i = 0; i < kProductCount; ++i) saves.SetBool(Keys::ShelfBought[i].For(area), i == 0);
    saves.SetFloat(Keys::SpawnTime1.For(area), kFirstRunSpawnTime);
    saves.SetFloat(Keys::SpawnTime2.For(area), kFirstRunSpawnTime);
    const std::vector<int32_t> ladder(data->unlockPrice.begin(), data->unlockPrice.end());
    saves.SetIntArray(Keys::PriceLadder.For(area), ladder);
    for (const KeySpec& hired : Keys::AssistantHired) saves.SetBool(hired.For(area), false);
    saves.SetInt(Keys::ShelvesBought.For(area), 0);
    saves.SetInt(Keys::AssistantsUnlocked.For(area), data->numOfAssitantUnlocked);

    // 4. Mark the area as prepared, 5. and start it again from what was just written.
    services.Prefs().SetInt(Keys::AreaPrepared.For(area), 1);
    resetRan = true;
    GetWorld().LoadScene(area);
}

void SaveManager::SaveData() {
    if (!data) return;
    Services& services = GetWorld().GetServices();
    SaveStore& saves = services.Saves();
    // A save point: what earlier writes could not make last is tried again first.
    saves.Retry();
    services.Prefs().Retry();
    const int area = data->areaNumber;

    for (ProductType t : kAllProducts)
        saves.SetBool(KeyText(Keys::ShelfBought[ProductIndex(t)], area), data->ShelfUnlocked(t));
    if (CashManager::instance) saves.SetInt(Keys::Money.Name(), CashManager::instance->money);
    if (c1) saves.SetFloat(KeyText(Keys::SpawnTime1, area), c1->spawnTime);
    if (c2) saves.SetFloat(KeyText(Keys::SpawnTime2, area), c2->spawnTime);
    saves.SetIntArray(KeyText(Keys::PriceLadder, area),
                      std::span<const int32_t>(data->unlockPrice.data(), data->unlockPrice.size()));
    for (ProductType t : kAllProducts)
        saves.SetBool(KeyText(Keys::AssistantHired[ProductIndex(t)], area),
                      data->AssistantHired(t));
    if (AssistantUpdateManager* a = data->assistantUpdateManager) {
        saves.SetFloat(Keys::AssistantRadius.Name(), a->currentRadious);
        saves.SetFloat(Keys::AssistantSpeed.Name(), a->currentSpeed);
        saves.SetInt(Keys::AssistantCapacity.Name(), a->currentCapacity);
    }
    saves.SetInt(KeyText(Keys::ShelvesBought, area), data->shelfUnlockNumber);
    saves.SetInt(KeyText(Keys::AssistantsUnlocked, area), data->numOfAssitantUnlocked);
    if (TruckManager::instance)
        services.Prefs().SetInt(KeyText(Keys::TruckAppearTime, area),
                                TruckManager::instance->TruckAppearTimer);
}

void SaveManager::Inspect(Inspector& v) {
    v.Field("data", data);
    v.Field("c1", c1);
    v.Field("c2", c2);
    v.Field("resetRan", resetRan);
}

}  // namespace sf
