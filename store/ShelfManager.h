// ShelfManager: a shelf of one product with a fixed set of slots. The player and the
// assistants fill it slot by slot; customers empty it from the top. It fills half its slots
// by itself when first shown, restores the count saved when the game last stopped, and
// saves its count when the area state asks.
//
// Invariant: count == Inventory.size(), and item k stands at slot k of allChildren.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class DataManager;
class ItemPositionControl;
class CustomerController;

class ShelfManager : public Component {
public:
    std::vector<Transform*> allChildren;  // the slots in filling order; size = capacity
    int count = 0;                        // items on the shelf = index of the next free slot
    bool canGive = true;                  // false while someone puts items on the shelf
    bool isOccupied = false;              // a customer is being served from this shelf
    Transform* getPos = nullptr;          // where a customer of this shelf stands
    int maxLimit = 3;                     // customers that may be assigned at one time
    int currentLimit = 0;                 // customers assigned now
    std::vector<ItemPositionControl*> Inventory;  // item k stands in slot k
    DataManager* data = nullptr;
    int defaultNumberofItem = 0;  // capacity / 2: the items the shelf starts with
    int currentNumberofItem = 0;  // the saved count, at most the capacity
    ProductType productType = ProductType::Type01;

    int Capacity() const { return static_cast<int>(allChildren.size()); }

    // Makes room for a full shelf; the area calls it at its start, as buying the shelf wakes
    // it in the middle of play.
    void Prepare();
    void Start() override;

    // The first fill; does nothing after its first run.
    void InitialObjectSpawn();
    // Hands `number` items to the customer, then sends it to the cash counter.
    Routine Give(int number, CustomerController* customer);
    // Stores the number of items under the shelf's key (ProductType name + area). Without an
    // area state there is no key: the save is skipped with a line.
    void SaveItemCount();
    // The preference key of this shelf's count; empty when the scene has no area state.
    std::string CountKey() const;

    // The filling protocol of the player and the assistants: puts one carried item into the
    // next free slot (moved over 0.5 s); false when the shelf is full.
    bool PlaceItem(ItemPositionControl* item);
    // A filler (the player, an assistant) starts or ends putting items on the shelf; customers
    // are served only while nobody fills, however the fillers' turns overlap.
    void BeginFilling();
    void EndFilling();

    void Inspect(Inspector& v) override;

private:
    void PutOnShelf(ItemPositionControl* item);  // straight into the next slot
    bool initialItemSpawned = false;
    int fillers_ = 0;
};

}  // namespace sf
