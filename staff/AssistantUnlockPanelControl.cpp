#include "staff/AssistantUnlockPanelControl.h"

#include <string>

#include "platform/Inspector.h"

namespace sf {

void AssistantUnlockPanelControl::UpdateSinglePanel(ShelfType shelfType, bool assistantUnlocked,
                                                    bool shelfUnlocked, int price) {
    const auto i = static_cast<size_t>(shelfType);
    if (i >= rows.size()) return;
    rows[i] = {assistantUnlocked, shelfUnlocked, price};
    ++updates;
}

void AssistantUnlockPanelControl::Inspect(Inspector& v) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string name(ShelfTypeName(static_cast<ShelfType>(i)));
        v.Field(name + ".shelfUnlocked", rows[i].shelfUnlocked);
        v.Field(name + ".assistantUnlocked", rows[i].assistantUnlocked);
        v.Field(name + ".price", rows[i].price);
    }
}

}  // namespace sf
