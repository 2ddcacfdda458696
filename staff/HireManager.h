// HireManager: hiring assistants at the staff desk, and the hire sign above the desk. Each hire
// costs the next entry of the area's hiring ladder, whichever shelf it is for. The sign (with
// its glow and the waving staff member) shows whenever something can be bought at the desk:
// the hire picture for the cashier or an assistant, the upgrade picture when only an
// assistant upgrade is affordable.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"
#include "platform/PriceLadder.h"
#include "platform/ui/Picture.h"

namespace sf {

class Animator;
class AssistantUpdateManager;
class CashCounterManager;
class DataManager;
class Image;

class HireManager : public Component {
public:
    static constexpr int kAssistants = 8;

    // The assistants in ShelfType order: Apple, Milk, Cereal, Water, Banana, Egg, Fish, Meat.
    GameObject *a1 = nullptr, *a2 = nullptr, *a3 = nullptr, *a4 = nullptr, *a5 = nullptr,
               *a6 = nullptr, *a7 = nullptr, *a8 = nullptr;
    std::vector<int> unlockPrice;   // entry k: the (k+1)-th assistant hired in the area
    Animator* staffanim = nullptr;  // the staff member at the desk; bool "Wave"
    Image* hireImage = nullptr;     // the sign
    GameObject* glow = nullptr;
    Picture hireSprite;    // something can be hired
    Picture UpdateSprite;  // only an assistant upgrade can be bought
    AssistantUpdateManager* assistantUpdate = nullptr;
    DataManager* data = nullptr;
    CashCounterManager* cashCounterManager = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // the sign is decided once before the first frame

    // Bound to an assistant row's hire button.
    void UnlockAsst(ShelfType shelfType);
    void UnlockAssitant(GameObject* assistant, ShelfType shelfType);
    void UnlockedAssistanceManager(GameObject* assistant);
    void EnableDataAsstUnlock(ShelfType shelfType);
    bool CanUnlockAssitant();
    bool CanUpdateAssitant();
    void HireManagerWaving(bool shouldWave, bool updateCall);
    // The money handler: decides the sign.
    void OnCashIncreased();

    // The price of the next hire; false when all are hired or the ladder has no entry for it.
    bool NextPrice(int& price);
    int AssistantsBought() const;  // DeliveryManIndex of the area
    bool SignShown() const;
    void Inspect(Inspector& v) override;

private:
    int AreaNumber() const;
    const std::string& IndexKey() const;
    mutable std::string indexKey_;
    mutable int indexKeyArea_ = 0;
    PriceLadder ladder_{"the hiring ladder"};
};

}  // namespace sf
