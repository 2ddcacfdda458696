/*
 * Turns a shop area's staff and upgrade state into a snapshot indexed by purchase kind, and looks
 * up the name and price for a kind. Read fills the counts from the hire manager and the preference
 * store, while PriceOf reads the ladders of the live managers. The two tables and the switch in
 * PriceOf share one numbering, so a new or moved kind must change in all of them.
 */
#include "app/sim/StaffPurchases.h"

#include "core/Keys.h"

#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/DataManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/HireManager.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/PlayerUpgradeManager.h"

namespace sf {

namespace {
// The array length is deduced, so the table needs kKinds entries or Read would index past its end.
constexpr std::string_view kCounters[] = {"",  // hires: read from the hire manager
                                          Keys::AssistantSpeedSteps.stem,
                                          Keys::AssistantCapacitySteps.stem,
                                          Keys::AssistantMagnetSteps.stem,
                                          Keys::PlayerMagnetSteps.stem,
                                          Keys::PlayerPickUpSteps.stem,
                                          Keys::PlayerCapacitySteps.stem};
constexpr std::string_view kNames[] = {"assistant",        "assistant speed", "assistant capacity",
                                       "assistant magnet", "player magnet",   "player pick-up",
                                       "player capacity"};
// Looked up afresh on each call; null if either the button manager or its upgrade manager is
// absent.
const PlayerUpgradeManager* Upgrades() {
    const PlayerUpdateButtonManager* b = PlayerUpdateButtonManager::Instance;
    return b ? b->playerUpgradeManager : nullptr;
}
}  // namespace

StaffPurchases StaffPurchases::Read(World& world, DataManager& data) {
    StaffPurchases p;
    const PrefStore& prefs = world.GetServices().Prefs();
    p.counts[0] = data.hireManagerArea01 ? data.hireManagerArea01->AssistantsBought() : 0;
    // Starts at 1 because entry 0 is only a placeholder.
    for (int k = 1; k < kKinds; ++k) p.counts[k] = prefs.GetInt(kCounters[k], 0);
    if (const PlayerUpgradeManager* m = Upgrades()) p.level = m->currentLevel;
    return p;
}

std::string_view StaffPurchases::Name(int kind) {
    return kind >= 0 && kind < kKinds ? kNames[kind] : "";
}

// Picks the ladder by kind and leaves it null for an unknown kind or an absent manager.
int StaffPurchases::PriceOf(DataManager& data, int kind, int step) {
    const std::vector<int>* ladder = nullptr;
    const AssistantUpdateManager* a = data.assistantUpdateManager;
    const PlayerUpgradeManager* m = Upgrades();
    switch (kind) {
        case 0:
            ladder = data.hireManagerArea01 ? &data.hireManagerArea01->unlockPrice : nullptr;
            break;
        case 1:
            ladder = a ? &a->unlockSpeedPrice : nullptr;
            break;
        case 2:
            ladder = a ? &a->unlockCapacityPrice : nullptr;
            break;
        case 3:
            ladder = a ? &a->unlockRadiusPrice : nullptr;
            break;
        case 4:
            ladder = m ? &m->unlockMagnetPrice : nullptr;
            break;
        case 5:
            ladder = m ? &m->unlockPickUpSpeedPrice : nullptr;
            break;
        case 6:
            ladder = m ? &m->unlockCapacityPrice : nullptr;
            break;
        default:
            break;
    }
    // With three prices, steps 0 to 2 give a price and step 3 gives 0.
    if (!ladder || step < 0 || step >= static_cast<int>(ladder->size())) return 0;
    return (*ladder)[static_cast<size_t>(step)];
}

}  // namespace sf
