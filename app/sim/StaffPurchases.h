// The staff and upgrade purchases of a shop area, as the economy log and the soak checker see
// them: the hires and the step counters of the six upgrades (read from the preference store
// the game writes them to) and the player's level, with what each step cost on the scene's
// ladders. Reading allocates nothing.
#pragma once

#include <array>
#include <string_view>

namespace sf {

class World;
class DataManager;

struct StaffPurchases {
    // Hires, then the assistants' speed, capacity and magnet steps, then the player's magnet,
    // pick-up and capacity steps.
    static constexpr int kKinds = 7;
    std::array<int, kKinds> counts{};
    int level = 0;  // the player's level, 0 without a level counter

    static StaffPurchases Read(World& world, DataManager& data);
    static std::string_view Name(int kind);  // "assistant", "assistant speed" …
    // The price the game charged for step `step` (0-based) of `kind`; 0 past a ladder's end.
    static int PriceOf(DataManager& data, int kind, int step);
};

}  // namespace sf
