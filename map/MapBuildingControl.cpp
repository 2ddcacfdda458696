/*
 * Drives one shop building on the map from the saved state. Awake decides whether the shop is open
 * and sets its look, price display and earnings display to match. While the player pays,
 * UnlockPrice is counted down and redrawn through ShowUnlockPrice; ShopUnlocked then stores the
 * opening, switches the look and starts the delayed load. The two free functions work from the
 * stores alone and need no building.
 */
#include "map/MapBuildingControl.h"

#include "core/AreaLoader.h"
#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Look.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "store/ShelfUnlockManager.h"

namespace sf {

namespace {
constexpr float kLoadAfterOpening = 0.75f;  // the confetti and the new look show first
constexpr int kThirdShop = 3;
constexpr int kShelvesForThirdShop = 7;  // the second shop bought out, boundary and all
}  // namespace

// Area 2 with 1 assistant and 4 shelves earns 2 × (1 + (4 + 1) / 2) = 6 per second. With 3 shelves
// it earns the same, since the integer division counts shelves in pairs, rounded up.
int ShopEarnings(const SaveStore& save, int area) {
    const int assistants =
        save.GetInt(Keys::AssistantsUnlocked.For(area), Keys::AssistantsUnlocked.Int());
    const int shelves = save.GetInt(Keys::ShelvesBought.For(area), Keys::ShelvesBought.Int());
    return area * (assistants + (shelves + 1) / 2);
}

bool CashierHired(const PrefStore& prefs, int area) {
    return prefs.GetInt(Keys::CashierHired.For(area), Keys::CashierHired.Int()) == 1;
}

// An already open shop passes too, so a buyer has to test shopUnlocked as well. With 6 shelves
// bought in area 2 the third shop is refused, with 7 it passes.
bool MapBuildingControl::CanBeBought() const {
    if (AreaIndex != kThirdShop) return true;
    return GetWorld().GetServices().Saves().GetInt(Keys::ShelvesBought.For(2), 0) >=
           kShelvesForThirdShop;
}

void MapBuildingControl::Awake() {
    Services& services = GetWorld().GetServices();
    // Area 1 needs no stored flag, so a fresh save still has one open shop.
    shopUnlocked =
        AreaIndex == 1 || services.Prefs().GetInt(Keys::AreaOpened.For(AreaIndex), 0) == 1;
    ShowUnlockPrice();
    if (shopUnlocked) {
        ShowOpen();
        const bool cashier = CashierHired(services.Prefs(), AreaIndex);
        if (EarningText && cashier)
            EarningText->text = PriceText(ShopEarnings(services.Saves(), AreaIndex)) + "/sec";
        if (EarningCanvas) EarningCanvas->SetActive(cashier);
    } else {
        // The display carries the buying volume, so hiding it also keeps the player from
        // triggering an offer for the third shop.
        if (areaUnlockPriceDisplay) areaUnlockPriceDisplay->SetActive(CanBeBought());
        if (areaParticle) areaParticle->SetActive(false);
        if (EarningCanvas) EarningCanvas->SetActive(false);
    }
}

void MapBuildingControl::ShowUnlockPrice() {
    if (UnlockPriceText) UnlockPriceText->text = PriceText(UnlockPrice);
}

void MapBuildingControl::ShowOpen() {
    if (areaParticle) areaParticle->SetActive(true);
    if (areaUnlockPriceDisplay) areaUnlockPriceDisplay->SetActive(false);
    if (mesh) mesh->color = mat;
}

// The stored flag and the scene follow areaIndex, while shopUnlocked and the look belong to this
// building, so callers pass the building's own AreaIndex.
void MapBuildingControl::ShopUnlocked(int areaIndex) {
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    prefs.SetInt(Keys::AreaOpened.For(areaIndex), 1);
    shopUnlocked = prefs.GetInt(Keys::AreaOpened.For(areaIndex), 0) == 1;
    if (AnalyticsManager::instance) AnalyticsManager::instance->SendShopUnlock(areaIndex);
    ShowOpen();
    GetWorld()
        .Tweens()
        .DelayedCall(kLoadAfterOpening,
                     [this, areaIndex] {
                         if (AreaLoader::instance)
                             AreaLoader::instance->LoadScene(areaIndex);
                         else
                             GetWorld().LoadScene(areaIndex);
                     })
        .SetLink(this);
}

void MapBuildingControl::Inspect(Inspector& v) {
    v.Field("AreaIndex", AreaIndex);
    v.Field("Price", Price);
    v.Field("UnlockPrice", UnlockPrice);
    v.Field("shopUnlocked", shopUnlocked);
    v.Field("earnings", EarningText ? EarningText->text : std::string());
    v.Field("canBeBought", CanBeBought());
}

}  // namespace sf
