// Area 1 on the real level data with the staff parts at hand.
#pragma once

#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "staff/AssistantPanelControl.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/AssistantUpgradePanelControl.h"
#include "staff/DeliveryBoyManager.h"
#include "staff/HireManager.h"
#include "staff/StaffPanelControl.h"
#include "tests/upgrades/UpgradeFixture.h"

namespace sf {

// Adds the staff managers to UpgradeFixture, with short ways to set the shelves and reach the hire
// rows. Tests that override SetUp must call this one first, since the pointers below are null
// until then.
class StaffFixture : public UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        hire = Data().hireManagerArea01;
        assistants = Data().assistantUpdateManager;
        panel = controller->StaffPanelArea01;
        ASSERT_NE(hire, nullptr);
    }
    // Shelves bought beyond the free apple shelf, in product order.
    void Buy(int shelves) {
        // Sets the count both up and down, but the flags below are only switched on: after Buy(3)
        // and then Buy(2), the third shelf's flag remains set.
        Data().shelfUnlockNumber = shelves;
        for (int i = 1; i <= shelves; ++i) Data().ShelfUnlocked(static_cast<ProductType>(i)) = true;
    }
    // Follows the current areaNumber, so the answer changes when a test switches the area.
    int Index() { return Prefs().GetInt("DeliveryManIndex" + std::to_string(Data().areaNumber)); }
    // Rows are stored in ShelfType order, so the type is the index. The list is area 1's, whatever
    // areaNumber says.
    AssistantPanelControl& Row(ShelfType t) {
        return *Data()
                    .assistantUnlockPanelControlAera01
                    ->assistantPanelManagers[static_cast<size_t>(t)]
                    .assistantPanelControl;
    }

    HireManager* hire = nullptr;
    AssistantUpdateManager* assistants = nullptr;
    StaffPanelControl* panel = nullptr;
};

}  // namespace sf
