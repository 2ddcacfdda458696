// Every save and preference key the game reads or writes, in one table: the key's stem (from
// Constants), the store that keeps it, its type, what a missing key reads as, and whether it
// is per area (the stem followed by the area number). Readers and writers name keys only
// through these entries; kAllKeys lists them all for whoever checks a whole save.
#pragma once

#include <string>
#include <string_view>

#include "core/Constants.h"
#include "core/Enums.h"

namespace sf {

enum class KeyStore { Save, Prefs };
enum class KeyType { Int, Float, Bool, IntArray };

struct KeySpec {
    std::string_view stem;
    KeyStore store;
    KeyType type;
    double fallback;  // what a missing key reads as, and the first-run value (a bool: 0 or 1)
    bool perArea;
    // Room for the key's valid range (minimum, maximum), checked when a save is loaded.

    // The key of a game-wide entry.
    std::string_view Name() const { return stem; }
    // The key of a per-area entry in that area.
    std::string For(int area) const { return Constants::AreaKey(stem, area); }

    int Int() const { return static_cast<int>(fallback); }
    float Float() const { return static_cast<float>(fallback); }
    bool Bool() const { return fallback != 0; }
};

namespace Keys {

using S = KeyStore;
using T = KeyType;
inline constexpr bool kGame = false, kArea = true;

// Save store: the progress.
inline constexpr KeySpec TutorialIndex{Constants::TutorialIndex, S::Save, T::Int, 0, kGame};
inline constexpr KeySpec Money{"money", S::Save, T::Int, 0, kGame};
inline constexpr KeySpec PlayerCapacity{"PC", S::Save, T::Int, 8, kGame};     // items carried
inline constexpr KeySpec PlayerPickUp{"PP", S::Save, T::Float, 0.65, kGame};  // s per item
// The magnet level (3 … 8); the reach's radius is this times the player's reachScale.
inline constexpr KeySpec PlayerReach{"PR", S::Save, T::Float, 3.0, kGame};
inline constexpr KeySpec AssistantRadius{Constants::hr1, S::Save, T::Float, 3.5, kGame};
inline constexpr KeySpec AssistantSpeed{Constants::hs1, S::Save, T::Float, 3, kGame};
inline constexpr KeySpec AssistantCapacity{Constants::hc1, S::Save, T::Int, 3, kGame};
inline constexpr KeySpec PriceLadder{Constants::price, S::Save, T::IntArray, 0, kArea};
inline constexpr KeySpec ShelvesBought{Constants::unlockNum, S::Save, T::Int, 0, kArea};
inline constexpr KeySpec SpawnTime1{Constants::c1, S::Save, T::Float, 11, kArea};
inline constexpr KeySpec SpawnTime2{Constants::c2, S::Save, T::Float, 11, kArea};
inline constexpr KeySpec AssistantsUnlocked{Constants::numberOfAssitantUnlocked, S::Save, T::Int, 0,
                                            kArea};
// That product's shelf is bought; that shelf's assistant is hired (product order).
inline constexpr KeySpec ShelfBought[kProductCount] = {
    {Constants::apple, S::Save, T::Bool, 0, kArea},
    {Constants::milk, S::Save, T::Bool, 0, kArea},
    {Constants::water, S::Save, T::Bool, 0, kArea},
    {Constants::cereal, S::Save, T::Bool, 0, kArea},
    {Constants::banana, S::Save, T::Bool, 0, kArea},
    {Constants::egg, S::Save, T::Bool, 0, kArea},
    {Constants::fish, S::Save, T::Bool, 0, kArea},
    {Constants::meat, S::Save, T::Bool, 0, kArea}};
inline constexpr KeySpec AssistantHired[kProductCount] = {
    {Constants::appled, S::Save, T::Bool, 0, kArea},
    {Constants::milkd, S::Save, T::Bool, 0, kArea},
    {Constants::waterd, S::Save, T::Bool, 0, kArea},
    {Constants::cereald, S::Save, T::Bool, 0, kArea},
    {Constants::bananad, S::Save, T::Bool, 0, kArea},
    {Constants::eggd, S::Save, T::Bool, 0, kArea},
    {Constants::fishd, S::Save, T::Bool, 0, kArea},
    {Constants::meatd, S::Save, T::Bool, 0, kArea}};

// Preference store: flags, settings and what stands in the shop.
inline constexpr KeySpec FirstCustomer{Constants::FirstCustomer, S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec GameOpened{Constants::GameOpened, S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec CurrentArea{Constants::CurrentArea, S::Prefs, T::Int, 1, kGame};
inline constexpr KeySpec Sound{Constants::Sound, S::Prefs, T::Int, 0, kGame};    // 1: muted
inline constexpr KeySpec Haptic{Constants::Haptic, S::Prefs, T::Int, 0, kGame};  // 1: off
inline constexpr KeySpec AssistantsBought{Constants::DeliveryManIndex, S::Prefs, T::Int, 0, kArea};
inline constexpr KeySpec CashierHired{Constants::Cashier, S::Prefs, T::Int, 0, kArea};
inline constexpr KeySpec AssistantsHiredAllAreas{"Dboy", S::Prefs, T::Int, 0, kGame};
// Upgrade steps bought, each the index of its ladder's next price; shared by the three areas.
inline constexpr KeySpec AssistantSpeedSteps{"DS1Price", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec AssistantCapacitySteps{"DC1Price", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec AssistantMagnetSteps{"DR1Price", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec PlayerMagnetSteps{"PRPrice", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec PlayerPickUpSteps{"PPPrice", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec PlayerCapacitySteps{"PCPrice", S::Prefs, T::Int, 0, kGame};
inline constexpr KeySpec AreaOpened{Constants::Area, S::Prefs, T::Int, 0, kArea};
inline constexpr KeySpec AreaPrepared{Constants::AreaLoaded, S::Prefs, T::Int, 0, kArea};
inline constexpr KeySpec TruckAppearTime{Constants::DeliveryTruckAppearTime, S::Prefs, T::Int, 30,
                                         kArea};
inline constexpr KeySpec DeskBills{"CashCounter", S::Prefs, T::Int, 0,
                                   kArea};  // the counter's name
// Items on that product's shelf (product order; the stems are ProductTypeName's).
inline constexpr KeySpec ShelfItems[kProductCount] = {
    {"Type01", S::Prefs, T::Int, 0, kArea}, {"Type02", S::Prefs, T::Int, 0, kArea},
    {"Type03", S::Prefs, T::Int, 0, kArea}, {"Type04", S::Prefs, T::Int, 0, kArea},
    {"Type05", S::Prefs, T::Int, 0, kArea}, {"Type06", S::Prefs, T::Int, 0, kArea},
    {"Type07", S::Prefs, T::Int, 0, kArea}, {"Type08", S::Prefs, T::Int, 0, kArea}};

}  // namespace Keys

// Every entry above, for checks that walk a whole save.
inline constexpr const KeySpec* kAllKeys[] = {&Keys::TutorialIndex,
                                              &Keys::Money,
                                              &Keys::PlayerCapacity,
                                              &Keys::PlayerPickUp,
                                              &Keys::PlayerReach,
                                              &Keys::AssistantRadius,
                                              &Keys::AssistantSpeed,
                                              &Keys::AssistantCapacity,
                                              &Keys::PriceLadder,
                                              &Keys::ShelvesBought,
                                              &Keys::SpawnTime1,
                                              &Keys::SpawnTime2,
                                              &Keys::AssistantsUnlocked,
                                              &Keys::ShelfBought[0],
                                              &Keys::ShelfBought[1],
                                              &Keys::ShelfBought[2],
                                              &Keys::ShelfBought[3],
                                              &Keys::ShelfBought[4],
                                              &Keys::ShelfBought[5],
                                              &Keys::ShelfBought[6],
                                              &Keys::ShelfBought[7],
                                              &Keys::AssistantHired[0],
                                              &Keys::AssistantHired[1],
                                              &Keys::AssistantHired[2],
                                              &Keys::AssistantHired[3],
                                              &Keys::AssistantHired[4],
                                              &Keys::AssistantHired[5],
                                              &Keys::AssistantHired[6],
                                              &Keys::AssistantHired[7],
                                              &Keys::FirstCustomer,
                                              &Keys::GameOpened,
                                              &Keys::CurrentArea,
                                              &Keys::Sound,
                                              &Keys::Haptic,
                                              &Keys::AssistantsBought,
                                              &Keys::CashierHired,
                                              &Keys::AssistantsHiredAllAreas,
                                              &Keys::AssistantSpeedSteps,
                                              &Keys::AssistantCapacitySteps,
                                              &Keys::AssistantMagnetSteps,
                                              &Keys::PlayerMagnetSteps,
                                              &Keys::PlayerPickUpSteps,
                                              &Keys::PlayerCapacitySteps,
                                              &Keys::AreaOpened,
                                              &Keys::AreaPrepared,
                                              &Keys::TruckAppearTime,
                                              &Keys::DeskBills,
                                              &Keys::ShelfItems[0],
                                              &Keys::ShelfItems[1],
                                              &Keys::ShelfItems[2],
                                              &Keys::ShelfItems[3],
                                              &Keys::ShelfItems[4],
                                              &Keys::ShelfItems[5],
                                              &Keys::ShelfItems[6],
                                              &Keys::ShelfItems[7]};

}  // namespace sf
