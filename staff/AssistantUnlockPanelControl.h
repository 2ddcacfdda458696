// The staff panel's list of assistant rows. For now it keeps each row's last state; the
// panel itself comes with the staff panels.
#pragma once

#include <array>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class AssistantUnlockPanelControl : public Component {
public:
    struct Row {
        bool assistantUnlocked = false;
        bool shelfUnlocked = false;
        int price = 0;
    };
    std::array<Row, kProductCount> rows{};  // indexed by ShelfType
    int updates = 0;

    void UpdateSinglePanel(ShelfType shelfType, bool assistantUnlocked, bool shelfUnlocked,
                           int price);

    void Inspect(Inspector& v) override;
};

}  // namespace sf
