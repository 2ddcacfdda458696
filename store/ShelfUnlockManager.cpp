/*
 * Carries an unlock spot from its pulsing price to the standing shelf. Wallet events start or stop
 * the pulse, with canFlick remembering whether a new one may start, and SpawnShelf carries out the
 * purchase. It takes no money itself, so payment has to come first. It shows the objects, records
 * the purchase in DataManager and saves; the raised count then decides about analytics, the first
 * truck, the back-row spots, the camera trip and the map tutorial.
 */
#include "store/ShelfUnlockManager.h"

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/Products.h"
#include "core/SaveManager.h"
#include "core/Tags.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Collider.h"
#include "platform/Inspector.h"
#include "platform/Look.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/CameraFollower.h"
#include "player/PlayerManager.h"
#include "progression/GeneralNotificationControl.h"
#include "progression/TutorialManager.h"
#include "services/AnalyticsManager.h"
#include "services/HapticManager.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {
constexpr float kPulseScale = 0.8f;
constexpr float kPulseSeconds = 0.65f;
}  // namespace

std::string PriceText(int amount) {
    return "$" + std::to_string(amount);
}

// Works before the text is known: the number is kept, and Start calls this again once it has
// looked for the text.
void ShelfUnlockManager::SetPrice(int newPrice) {
    price = newPrice;
    if (priceText) priceText->text = PriceText(price);
}

void ShelfUnlockManager::Start() {
    if (!priceText && transform().ChildCount() > 0)
        priceText = transform().GetChild(0)->gameObject->GetComponentInChildren<Text>(true);
    if (!player)
        if (GameObject* p = GetWorld().FindWithTag(Tags::Player))
            player = p->GetComponent<PlayerManager>();
    canFlick = true;
    SetPrice(price);
}

void ShelfUnlockManager::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnCashIncreased(); });
}

void ShelfUnlockManager::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void ShelfUnlockManager::OnCashIncreased() {
    const CashManager* wallet = CashManager::instance;
    if (!wallet) return;
    // Having exactly the price counts as enough: at a price of 80, a wallet of 79 stops the pulse
    // and 80 starts it.
    if (wallet->money < price) {
        // The id is shared by every spot: they all show the same price and pulse together.
        GetWorld().Tweens().Kill("flick");
        // The pulse can be stopped partway between full size and 0.8, so full size is set by hand.
        transform().SetLocalScale(Vector3(1.0f));
        canFlick = true;
    } else if (canFlick) {
        // Cleared so that further income does not stack another endless tween on the spot. One
        // pulse lasts 1.3 s: 0.65 s down to 0.8 and 0.65 s back.
        canFlick = false;
        GetWorld()
            .Tweens()
            .Scale(gameObject, kPulseScale, kPulseSeconds)
            .SetLoops(-1, LoopType::Yoyo)
            .SetId("flick");
    }
}

void ShelfUnlockManager::SpawnShelf() {
    World& world = GetWorld();
    TweenManager& tweens = world.Tweens();
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::Success);
    if (transform().ChildCount() > 0) transform().GetChild(0)->gameObject->SetActive(false);
    if (confetti) {
        confetti->transform.SetPosition(transform().Position());
        confetti->SetActive(false);  // switching it on again plays it from the start
        confetti->SetActive(true);
    }
    if (shelf) {
        // The shelf's own start has not run yet, so InitialObjectSpawn must not depend on it.
        if (shelf->transform.ChildCount() > 0)
            if (auto* s = shelf->transform.GetChild(0)->gameObject->GetComponent<ShelfManager>())
                s->InitialObjectSpawn();
        shelf->SetActive(true);
        // Flat at first, so the shelf grows upward in 0.15 s. The punch waits 0.17 s because both
        // tweens drive the same scale and must not overlap.
        shelf->transform.SetLocalScale({1, 0, 1});
        tweens.Scale(shelf, 1.0f, 0.15f).SetEase(Ease::Linear);
        tweens.PunchScale(shelf, Vector3(0.2f), 0.5f, 10, 1).SetDelay(0.17f);
    }
    if (inventory) {
        inventory->SetActive(true);
        inventory->transform.SetLocalScale(Vector3(0.0f));  // so that it visibly springs up
        tweens.Scale(inventory, 1.0f, 0.5f).SetEase(Ease::InOutElastic);
    }
    if (!data) data = DataManager::Instance;
    if (!data) return;
    data->UpdateAssistantUnlockPanel();
    data->ReduceSpawnTime(0.8f);
    // Only the collider and the look go off, not the whole object, since the delayed calls below
    // are linked to this component.
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (auto* look = GetComponent<Look>()) look->SetEnabled(false);
    // The shelf marks its product bought when it starts, a frame from now; the save below
    // must not miss it, or a game killed right after paying loses the shelf.
    if (shelf && shelf->transform.ChildCount() > 0)
        if (auto* s = shelf->transform.GetChild(0)->gameObject->GetComponent<ShelfManager>())
            data->ShelfUnlocked(s->productType) = true;
    // Raised before SaveData so that the save includes this purchase. The steps below test the new
    // count: the first purchase gives bought = 1.
    data->shelfUnlockNumber += 1;
    const int bought = data->shelfUnlockNumber;
    const int area = data->areaNumber;
    if (SaveManager::Instance) SaveManager::Instance->SaveData();
    data->UpdatePrice();
    if (player && player->generalNotification)
        player->generalNotification->EnableNotification(
            transform().Position() + Vector3(0, 3.5f, 0), "NEW SHELF UNLOCKED!", true);
    // Prices are indexed from zero in buying order, so the third purchase reads unlockPrice[2]. A
    // count beyond the list sends no report.
    if (AnalyticsManager::instance && bought >= 1 &&
        bought <= static_cast<int>(data->unlockPrice.size()))
        AnalyticsManager::instance->SendShelfUnlock(
            area, shelfType, data->unlockPrice[static_cast<size_t>(bought - 1)]);
    if (CashManager::instance) CashManager::instance->UpdateMoney(0);

    // The first delivery truck, unless the next area is already under way.
    const SaveStore& saves = world.GetServices().Saves();
    // Area 1 waits for its third shelf; other areas get the truck with their first.
    const bool firstTruck = (area == 1 && bought == 3) || (area != 1 && bought == 1);
    if (firstTruck && TruckManager::TrucksCanCome(saves, area))
        tweens
            .DelayedCall(0.5f,
                         [] {
                             if (TruckManager* truck = TruckManager::instance) {
                                 truck->UpperInventory = true;
                                 truck->CallDeliveryTruck();
                             }
                         })
            .SetLink(this);
    if (bought == kBackRowOpensAfter) data->ShowBackRowSpots();
    // The camera leaves for the new pile after 0.75 s and turns back to the player at 2.75 s,
    // about two seconds later.
    if (bought == 4 && cam && inventory) {
        tweens
            .DelayedCall(0.75f,
                         [this] {
                             cam->target = &inventory->transform;
                             cam->smoothSpeed = 0.75f;
                         })
            .SetLink(this);
        tweens
            .DelayedCall(2.75f,
                         [this] {
                             if (player) cam->target = &player->transform();
                             cam->smoothSpeed = 0.2f;
                         })
            .SetLink(this);
    }
    // From the seventh shelf of area 1, and only if the saved tutorial index is exactly 7; a
    // missing key reads as 0 and shows nothing.
    if (bought > 6 && area == 1 && saves.GetInt(Keys::TutorialIndex.Name(), 0) == 7 && player &&
        player->tutorial) {
        if (player->tutorial->MapNavigator) player->tutorial->MapNavigator->SetActive(true);
        player->tutorial->PlayTutorial(7);
    }
}

void ShelfUnlockManager::Inspect(Inspector& v) {
    v.Field("price", price);
    v.Field("priceText", priceText ? priceText->text : std::string());
    v.Field("shelf", shelf);
    v.Field("inventory", inventory);
    v.Field("shelfType", shelfType);
}

}  // namespace sf
