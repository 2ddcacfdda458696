// PlayerManager: the player's carried stack and what the character does by walking into
// things. Standing in a stock pile fills the stack at the pick-up pace, as long as the
// product's shelf (and an open truck order) can still take it; walking into a shelf unloads
// that shelf's product onto its free slots, bottom first, and the rest closes up.
//
// Choices the design left open, made as a player would expect: the stack holds at most
// `capacity` items (a full stack takes nothing and says "HANDS FULL!"), and the magnet level
// `currentRadius` sets the radius of the character's reach, the trigger sphere that meets
// piles and shelves, through `reachScale`.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "core/Products.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

inline constexpr float kSpotStandTime = 0.75f;  // standing on a spot this long starts the purchase

class CashCounterManager;
class Collider;
class DataManager;
class GeneralNotificationControl;
class InventoryManager;
class ItemPositionControl;
class PlayerController;
class ShelfManager;
class ShelfUnlockManager;
class SphereCollider;
class TruckManager;
class Text;
class TutorialManager;

class PlayerManager : public Component {
public:
    std::vector<ItemPositionControl*> Inventory;  // the carried stack, bottom first
    ShelfManager *AppleList = nullptr, *MilkList = nullptr, *WaterList = nullptr,
                 *CerealList = nullptr, *BananaList = nullptr, *EggList = nullptr,
                 *FishList = nullptr, *MeatList = nullptr;
    bool UnlockingShelf = false;    // a shelf purchase is in progress
    Transform* SpawnPos = nullptr;  // the base of the stack, carried with the character
    Text* moneyText = nullptr;      // the on-screen money total
    GeneralNotificationControl* generalNotification = nullptr;
    DataManager* data = nullptr;
    TutorialManager* tutorial = nullptr;
    PlayerController* playerController = nullptr;
    int capacity = 8;                 // items carried at most
    float pickUpTime = 0.65f;         // seconds to take one item from a pile
    float currentRadius = 3.0f;       // the magnet level
    float reachScale = 0.275f;        // metres of reach per magnet level
    SphereCollider* reach = nullptr;  // the trigger that meets piles, shelves, spots, counter

    void Awake() override;     // restores the upgraded values, clamped to their ladders' range
    void OnEnable() override;  // listens to the wallet
    void OnDisable() override;
    void Start() override;
    void Update() override;  // keeps the reach sphere at the magnet's radius
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Puts one new item of that product on top of the stack.
    void Spawn(ProductType productType);
    // Re-stacks the whole stack from the base.
    void RearrangeList();
    // One physics step of taking from a pile on channel A (apple, water, banana, fish) or
    // B (milk, cereal, egg, meat); 1 when an item was taken.
    int GetProduct(ShelfManager* shelf, InventoryManager* inventory, ProductType productType,
                   GameObject* other, int count, int truckCount);
    int GetProduct1(ShelfManager* shelf, InventoryManager* inventory, ProductType productType,
                    GameObject* other, int count, int truckCount);
    void ExitInventory(InventoryManager* inventory);
    // Unloads the stack's items of that product onto the shelf, one every 0.1 s.
    Routine MoveItem(ShelfManager* shelf, ProductType productType);

    // Pays for the spot's shelf, counting its price down, and opens it.
    Routine UnlockCurrentShelf(ShelfUnlockManager* shelfToUnlock);
    // Pushes the character off the new shelf's footprint.
    void MovePlayerOutOfShelf(const Vector3& shelfPosition);
    // Hands the truck the products of its order from the stack.
    Routine MoveItemToTruck(TruckManager* truck);
    // The tutorial hooks on every wallet change.
    void OnMoneyIncreased();

    static const ProductFields<PlayerManager, ShelfManager*> Shelves;  // AppleList …

    ShelfManager* ShelfOf(ProductType t) const;
    int CountOf(ProductType t) const;
    // Shows a floating "+$" over the player for one collected bill.
    void UIMoneyGenerate();

    void Inspect(Inspector& v) override;

private:
    int TakeStep(bool channelA, ShelfManager* shelf, InventoryManager* inventory,
                 ProductType productType, int count, int truckCount);
    void StandInPile(InventoryManager& pile);
    void StandOnSpot(ShelfUnlockManager& spot);
    void StandAtCounter(CashCounterManager& counter);
    void CollectDesk(CashCounterManager& counter);
    void PickUpTutorialHook(bool channelA, int countBefore);
    int TutorialStep() const;
    bool InFirstArea() const;
    int& CounterOf(ProductType t);
    static const ProductFields<PlayerManager, int> Counts;  // appleCount …
    friend class SpotDisplay;  // shows how long the player has stood on a spot

    int appleCount = 0, milkCount = 0, waterCount = 0, cerealCount = 0, bananaCount = 0,
        eggCount = 0, fishCount = 0, meatCount = 0;
    float InventoryUnlockTimer = 0;  // channel A's timer; also used by unlock spots and the counter
    float timeForItemPickUp = 0;     // channel B's timer
    ItemPositionControl* lastPos = nullptr;  // the top item
    bool playtutorialOnce = true, playtutorialtwice = true;
    bool gettingProduct = false, gettingProduct01 = false;  // channel A, B busy
};

}  // namespace sf
