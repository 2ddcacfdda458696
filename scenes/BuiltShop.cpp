#include "scenes/BuiltShop.h"

#include <cstdint>
#include <iterator>

#include "core/Keys.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

void WriteBuiltShop(World& world, int area, float spawnSeconds) {
    SaveStore& saves = world.GetServices().Saves();
    PrefStore& prefs = world.GetServices().Prefs();
    for (const KeySpec& bought : Keys::ShelfBought) saves.SetBool(bought.For(area), true);
    for (const KeySpec& hired : Keys::AssistantHired) saves.SetBool(hired.For(area), true);
    saves.SetInt(Keys::AssistantsUnlocked.For(area), kProductCount);
    saves.SetInt(Keys::ShelvesBought.For(area), 7);
    saves.SetInt(Keys::TutorialIndex.Name(), 8);  // a built shop has had its tutorial
    // Every assistant hired: the count and the hiring index as the hires would leave them.
    const auto assistants = static_cast<int32_t>(std::size(Keys::AssistantHired));
    saves.SetInt(Keys::AssistantsUnlocked.For(area), assistants);
    prefs.SetInt(Keys::AssistantsBought.For(area), assistants);
    saves.SetFloat(Keys::SpawnTime1.For(area), spawnSeconds);
    saves.SetFloat(Keys::SpawnTime2.For(area), spawnSeconds);
    prefs.SetInt(Keys::FirstCustomer.Name(), 1);
    prefs.SetInt(Keys::CashierHired.For(area), 1);
    if (area < 3) prefs.SetInt(Keys::AreaOpened.For(area + 1), 1);
}

}  // namespace sf
