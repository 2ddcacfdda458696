// The staff and upgrade parts of a shop area: the assistants, the hire sign at the staff desk,
// the staff panel with its two tabs and the cashier's row, the player-upgrade panel with its
// "LVL" button, and the level-up bonus panel. Built by the shop area's builder after the
// shelves, piles, counter and player exist.
#pragma once

#include <array>

#include "core/Enums.h"

namespace sf {

class Scene;
class GameObject;
class CashCounterManager;
class CashManager;
class DataManager;
class PlayerManager;
class ShelfManager;
struct AreaDesign;

struct StaffWiring {
    DataManager* data = nullptr;
    PlayerManager* player = nullptr;
    CashCounterManager* counter = nullptr;
    CashManager* wallet = nullptr;
    GameObject* desk = nullptr;
    std::array<ShelfManager*, kProductCount> shelves{};  // in product order
    std::array<GameObject*, kProductCount> piles{};
};

void BuildStaff(Scene& scene, const AreaDesign& design, const StaffWiring& wiring);

}  // namespace sf
