#include "scenes/BuiltShop.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/Constants.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

void WriteBuiltShop(World& world, int area, float spawnSeconds) {
    SaveStore& saves = world.GetServices().Saves();
    PrefStore& prefs = world.GetServices().Prefs();
    for (std::string_view k : Constants::ShelfStems)
        saves.SetBool(Constants::AreaKey(k, area), true);
    for (std::string_view k : Constants::AssistantStems)
        saves.SetBool(Constants::AreaKey(k, area), true);
    saves.SetInt(Constants::AreaKey(Constants::unlockNum, area), 7);
    // Every assistant hired: the count and the hiring index as the hires would leave them.
    const int32_t assistants = static_cast<int32_t>(std::size(Constants::AssistantStems));
    saves.SetInt(Constants::AreaKey(Constants::numberOfAssitantUnlocked, area), assistants);
    prefs.SetInt(Constants::AreaKey(Constants::DeliveryManIndex, area), assistants);
    saves.SetFloat(Constants::AreaKey(Constants::c1, area), spawnSeconds);
    saves.SetFloat(Constants::AreaKey(Constants::c2, area), spawnSeconds);
    prefs.SetInt(std::string(Constants::FirstCustomer), 1);
    prefs.SetInt(Constants::AreaKey(Constants::Cashier, area), 1);
    if (area < 3) prefs.SetInt(Constants::AreaKey(Constants::Area, area + 1), 1);
}

}  // namespace sf
