// One record of the hire tab, set by the level designer: a shelf type, its row and the
// picture of its product.
#pragma once

#include <string>

#include "core/Enums.h"

namespace sf {

class AssistantPanelControl;

struct AssistantPanelManager {
    ShelfType shelfType = ShelfType::Apple;
    AssistantPanelControl* assistantPanelControl = nullptr;
    std::string shelfLogo;  // picture name of the shelf's product
};

}  // namespace sf
