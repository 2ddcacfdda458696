#include "core/SaveManager.h"

#include "core/Constants.h"
#include "core/DataManager.h"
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
constexpr float kFirstRunSpawnTime = 11;  // seconds between customers in a new area
constexpr float kFirstRunRadius = 3.5f;   // the assistants' pick-up radius in a new game
}  // namespace

void SaveManager::Awake() {
    Instance = this;
    if (!data) return;
    Services& services = GetWorld().GetServices();
    const int area = data->areaNumber;
    const std::string loaded = Constants::AreaKey(Constants::AreaLoaded, area);
    if (services.Prefs().HasKey(loaded)) return;
    // The mark lives in the other store: with the preferences lost and the progress kept, a
    // reset would write a fresh area over the player's saved one.
    if (services.Saves().HasKey(Constants::AreaKey(Constants::ShelfStems[0], area))) {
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
        saves.SetInt(Constants::TutorialIndex, 0);
        saves.SetInt("money", 0);
        saves.SetFloat(Constants::hr1, kFirstRunRadius);
        if (assistants) {
            saves.SetFloat(Constants::hs1, assistants->currentSpeed);
            saves.SetInt(Constants::hc1, assistants->currentCapacity);
        }
        for (int a = 1; a <= 3; ++a) {
            saves.SetInt(Constants::AreaKey(Constants::numberOfAssitantUnlocked, a), 0);
            saves.SetInt(Constants::AreaKey(Constants::unlockNum, a), 0);
        }
    }

    // 2. This area starts with only the apple shelf and no assistants.
    for (int i = 0; i < kProductCount; ++i) {
        data->ShelfUnlocked(static_cast<ProductType>(i)) = i == 0;
        data->AssistantHired(static_cast<ProductType>(i)) = false;
    }
    if (c1) c1->spawnTime = kFirstRunSpawnTime;
    if (c2) c2->spawnTime = kFirstRunSpawnTime;
    data->shelfUnlockNumber = 0;

    // 3. Write it.
    auto key = [area](std::string_view stem) { return Constants::AreaKey(stem, area); };
    for (int i = 0; i < kProductCount; ++i) saves.SetBool(key(Constants::ShelfStems[i]), i == 0);
    saves.SetFloat(key(Constants::c1), kFirstRunSpawnTime);
    saves.SetFloat(key(Constants::c2), kFirstRunSpawnTime);
    const std::vector<int32_t> ladder(data->unlockPrice.begin(), data->unlockPrice.end());
    saves.SetIntArray(key(Constants::price), ladder);
    for (std::string_view stem : Constants::AssistantStems) saves.SetBool(key(stem), false);
    saves.SetInt(key(Constants::unlockNum), 0);
    saves.SetInt(key(Constants::numberOfAssitantUnlocked), data->numOfAssitantUnlocked);

    // 4. Mark the area as prepared, 5. and start it again from what was just written.
    services.Prefs().SetInt(key(Constants::AreaLoaded), 1);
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
    auto key = [area](std::string_view stem) { return Constants::AreaKey(stem, area); };

    for (int i = 0; i < kProductCount; ++i)
        saves.SetBool(key(Constants::ShelfStems[i]),
                      data->ShelfUnlocked(static_cast<ProductType>(i)));
    if (CashManager::instance) saves.SetInt("money", CashManager::instance->money);
    if (c1) saves.SetFloat(key(Constants::c1), c1->spawnTime);
    if (c2) saves.SetFloat(key(Constants::c2), c2->spawnTime);
    const std::vector<int32_t> ladder(data->unlockPrice.begin(), data->unlockPrice.end());
    saves.SetIntArray(key(Constants::price), ladder);
    for (int i = 0; i < kProductCount; ++i)
        saves.SetBool(key(Constants::AssistantStems[i]),
                      data->AssistantHired(static_cast<ProductType>(i)));
    if (AssistantUpdateManager* a = data->assistantUpdateManager) {
        saves.SetFloat(Constants::hr1, a->currentRadious);
        saves.SetFloat(Constants::hs1, a->currentSpeed);
        saves.SetInt(Constants::hc1, a->currentCapacity);
    }
    saves.SetInt(key(Constants::unlockNum), data->shelfUnlockNumber);
    saves.SetInt(key(Constants::numberOfAssitantUnlocked), data->numOfAssitantUnlocked);
    if (TruckManager::instance)
        services.Prefs().SetInt(key(Constants::DeliveryTruckAppearTime),
                                TruckManager::instance->TruckAppearTimer);
}

void SaveManager::Inspect(Inspector& v) {
    v.Field("data", data);
    v.Field("c1", c1);
    v.Field("c2", c2);
    v.Field("resetRan", resetRan);
}

}  // namespace sf
