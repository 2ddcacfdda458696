// DataManager: the in-memory progress of one shop area. With SaveManager, AreaLoader and
// GameInitialParameters it is the top of the game: their .cpp files reach into the other
// game folders to wire an area together; their headers, like every game header, include
// only the vocabulary and platform/.
// At creation it reads the area's
// saved progress, prices the unlock spots from the ladder and switches on what the progress
// has earned; before the first frame it places the first customers. Other subsystems change
// its fields during play and the save manager writes them back.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "core/Products.h"
#include "platform/GameObject.h"

namespace sf {

class ShelfManager;
class ShelfUnlockManager;
class CustomerSpawner;
class PlayerManager;
class AssistantUpdateManager;
class AssistantUnlockPanelControl;
class HireManager;
class CashCounterManager;
class InitialCustomerManager;

class DataManager : public Component {
public:
    static inline DataManager* Instance = nullptr;

    int areaNumber = 1;  // 1 to 3; every per-area key uses it

    // Eight-fold groups, in product order apple, milk, water, cereal, banana, egg, fish, meat.
    bool apple = false, milk = false, water = false, cereal = false, banana = false, egg = false,
         fish = false, meat = false;  // that product's shelf is unlocked
    GameObject *appleShelf = nullptr, *milkShelf = nullptr, *waterShelf = nullptr,
               *cerealShelf = nullptr, *bananaShelf = nullptr, *eggShelf = nullptr,
               *fishShelf = nullptr, *meatShelf = nullptr;
    GameObject *appleInv = nullptr, *milkInv = nullptr, *waterInv = nullptr, *cerealInv = nullptr,
               *bananaInv = nullptr, *eggInv = nullptr, *fishInv = nullptr, *meatInv = nullptr;
    ShelfManager *AppleList = nullptr, *MilkList = nullptr, *WaterList = nullptr,
                 *CerealList = nullptr, *BananaList = nullptr, *EggList = nullptr,
                 *FishList = nullptr, *MeatList = nullptr;
    GameObject *AppleUn = nullptr, *MilkUn = nullptr, *WaterUn = nullptr, *CerealUn = nullptr,
               *BananaUn = nullptr, *EggUn = nullptr, *FishUn = nullptr, *MeatUn = nullptr;

    CustomerSpawner* c1 = nullptr;
    CustomerSpawner* c2 = nullptr;
    std::vector<ShelfUnlockManager*> unlockers;  // the unlock spots, in reveal order
    std::vector<int> unlockPrice;  // entry k: price of the next shelf after k were bought
    int shelfUnlockNumber = 0;     // shelves bought here; the free apple shelf is not counted

    bool appleD = false, milkD = false, waterD = false, cerealD = false, bananaD = false,
         eggD = false, fishD = false, meatD = false;  // that shelf's assistant is hired
    GameObject *appleBoy = nullptr, *milkBoy = nullptr, *waterBoy = nullptr, *cerealBoy = nullptr,
               *bananaBoy = nullptr, *eggBoy = nullptr, *fishBoy = nullptr, *meatBoy = nullptr;

    PlayerManager* player = nullptr;
    AssistantUpdateManager* assistantUpdateManager = nullptr;
    GameObject* staffDesk = nullptr;
    int numOfAssitantUnlocked = 0;
    AssistantUnlockPanelControl* assistantUnlockPanelControlAera01 = nullptr;
    HireManager* hireManagerArea01 = nullptr;
    bool UIOpened = false;  // the player-upgrade or settings panel is open
    CashCounterManager* cashCounterManager = nullptr;
    GameObject* areaBoundary = nullptr;  // may be absent
    InitialCustomerManager* initialCustomerManager = nullptr;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Operations.
    void LoadData();
    void UpdatePrice();
    void ReduceSpawnTime(float reduceAmount);
    void InitialCustomerSpawner();
    void ActivateFirstCustomer();
    void UpdateAssistantUnlockPanel();
    void SaveShelfData();
    // Shows the back row's unlock spots (once kBackRowOpensAfter shelves are bought).
    void ShowBackRowSpots();

    // The eight-fold fields by product: each group's table, and shorthands for reading.
    static const ProductFields<DataManager, bool> ShelvesUnlocked, AssistantsHired;
    static const ProductFields<DataManager, GameObject*> ShelfObjects, InventoryObjects,
        UnlockSpots, Assistants;
    static const ProductFields<DataManager, ShelfManager*> ShelfLists;

    bool& ShelfUnlocked(ProductType t);
    bool& AssistantHired(ProductType t);
    GameObject* ShelfObject(ProductType t) const;
    GameObject* InventoryObject(ProductType t) const;
    ShelfManager* ShelfList(ProductType t) const;
    GameObject* UnlockSpot(ProductType t) const;
    GameObject* Assistant(ProductType t) const;

    void Inspect(Inspector& v) override;

private:
    bool firstCustomerSPawned = false;
};

}  // namespace sf
