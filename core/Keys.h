// Every save and preference key the game reads or writes, in one table: the key's stem (from
// Constants), the store that keeps it, its type, what a missing key reads as, whether it is
// per area (the stem followed by the area number), and the range a stored number must lie in.
// Readers and writers name keys only through these entries; kAllKeys lists them all for
// whoever checks a whole save, and SavedRange hands the ranges to the stores, which check
// every number they load and read against them.
#pragma once

#include <string>
#include <string_view>

#include "core/Constants.h"
#include "core/Enums.h"
#include "platform/Store.h"

namespace sf {

enum class KeyStore { Save, Prefs };
enum class KeyType { Int, Float, Bool, IntArray };

struct KeySpec {
    std::string_view stem;
    KeyStore store;
    KeyType type;
    double fallback;  // what a missing key reads as, and the first-run value (a bool: 0 or 1)
    bool perArea;
    // The valid values of a stored number (each element of an int array); one outside is read
    // as the nearest valid one, or as `fallback` when it has none (NaN, an infinity).
    double lowest;
    double highest;
    // False: one outside is read as `fallback`, not the nearest (CurrentArea: a damaged value
    // starts the first shop, not the last one, which may never have been opened).
    bool nearest = true;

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
inline constexpr KeySpec TutorialIndex{Constants::TutorialIndex, S::Save, T::Int, 0, kGame, 0, 8};
inline constexpr KeySpec Money{"money", S::Save, T::Int, 0, kGame, 0, 2147483647};
inline constexpr KeySpec PlayerCapacity{"PC", S::Save, T::Int, 8, kGame, 1, 1000};  // items carried
inline constexpr KeySpec PlayerPickUp{"PP",  S::Save, T::Float, 0.65,
                                      kGame, 0.01,    10};  // s per item
// The magnet level (3 … 8); the reach's radius is this times the player's reachScale.
inline constexpr KeySpec PlayerReach{"PR", S::Save, T::Float, 3.0, kGame, 1, 20};
inline constexpr KeySpec AssistantRadius{Constants::hr1, S::Save, T::Float, 3.5, kGame, 0.1, 50};
inline constexpr KeySpec AssistantSpeed{Constants::hs1, S::Save, T::Float, 3, kGame, 0.1, 50};
inline constexpr KeySpec AssistantCapacity{Constants::hc1, S::Save, T::Int, 3, kGame, 1, 1000};
inline constexpr KeySpec PriceLadder{Constants::price, S::Save, T::IntArray, 0, kArea, 0, 1e9};
inline constexpr KeySpec ShelvesBought{Constants::unlockNum, S::Save, T::Int, 0, kArea, 0,
                                       kProductCount - 1};
inline constexpr KeySpec SpawnTime1{Constants::c1, S::Save, T::Float, 11, kArea, 0.5, 600};
inline constexpr KeySpec SpawnTime2{Constants::c2, S::Save, T::Float, 11, kArea, 0.5, 600};
inline constexpr KeySpec AssistantsUnlocked{
    Constants::numberOfAssitantUnlocked, S::Save, T::Int, 0, kArea, 0, kProductCount};
// That product's shelf is bought; that shelf's assistant is hired (product order).
inline constexpr KeySpec ShelfBought[kProductCount] = {
    {Constants::apple, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::milk, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::water, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::cereal, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::banana, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::egg, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::fish, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::meat, S::Save, T::Bool, 0, kArea, 0, 1}};
inline constexpr KeySpec AssistantHired[kProductCount] = {
    {Constants::appled, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::milkd, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::waterd, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::cereald, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::bananad, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::eggd, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::fishd, S::Save, T::Bool, 0, kArea, 0, 1},
    {Constants::meatd, S::Save, T::Bool, 0, kArea, 0, 1}};

// Preference store: flags, settings and what stands in the shop.
inline constexpr KeySpec FirstCustomer{Constants::FirstCustomer, S::Prefs, T::Int, 0, kGame, 0, 1};
inline constexpr KeySpec GameOpened{Constants::GameOpened, S::Prefs, T::Int, 0, kGame, 0, 1};
inline constexpr KeySpec CurrentArea{
    Constants::CurrentArea, S::Prefs, T::Int, 1, kGame, 1, 3, false};
inline constexpr KeySpec Sound{Constants::Sound, S::Prefs, T::Int, 0, kGame, 0, 1};    // 1: muted
inline constexpr KeySpec Haptic{Constants::Haptic, S::Prefs, T::Int, 0, kGame, 0, 1};  // 1: off
// 1 once consent was settled; its presence alone means settled on an earlier run.
inline constexpr KeySpec GDPRAccepted{Constants::GDPRAccepted, S::Prefs, T::Int, 0, kGame, 0, 1};
// Seconds played at the current level, kept across runs.
inline constexpr KeySpec LevelPlayTime{
    Constants::LevelPlayTime, S::Prefs, T::Float, 0, kGame, 0, 1e9};
inline constexpr KeySpec AssistantsBought{
    Constants::DeliveryManIndex, S::Prefs, T::Int, 0, kArea, 0, kProductCount};
inline constexpr KeySpec CashierHired{Constants::Cashier, S::Prefs, T::Int, 0, kArea, 0, 1};
inline constexpr KeySpec AssistantsHiredAllAreas{"Dboy", S::Prefs, T::Int,           0,
                                                 kGame,  0,        3 * kProductCount};
// Upgrade steps bought, each the index of its ladder's next price; shared by the three areas.
// The ladders' readers check the index against their length; 100 is past any ladder.
inline constexpr KeySpec AssistantSpeedSteps{"DS1Price", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec AssistantCapacitySteps{"DC1Price", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec AssistantMagnetSteps{"DR1Price", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec PlayerMagnetSteps{"PRPrice", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec PlayerPickUpSteps{"PPPrice", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec PlayerCapacitySteps{"PCPrice", S::Prefs, T::Int, 0, kGame, 0, 100};
inline constexpr KeySpec AreaOpened{Constants::Area, S::Prefs, T::Int, 0, kArea, 0, 1};
inline constexpr KeySpec AreaPrepared{Constants::AreaLoaded, S::Prefs, T::Int, 0, kArea, 0, 1};
// Seconds to the next truck; the game sets at most 100 (after an order).
inline constexpr KeySpec TruckAppearTime{
    Constants::DeliveryTruckAppearTime, S::Prefs, T::Int, 30, kArea, 0, 100};
// 1 from a truck's call until it is paid.
inline constexpr KeySpec TruckPresent{
    Constants::DeliveryTruckPresent, S::Prefs, T::Int, 0, kArea, 0, 1};
// 1 once the free rush was taken.
inline constexpr KeySpec FirstRushTaken{
    Constants::FirstRushHourTaken, S::Prefs, T::Int, 0, kGame, 0, 1};
// The stem is the cash counter's object name.
inline constexpr KeySpec DeskBills{"CashCounter", S::Prefs, T::Int, 0, kArea, 0, 1000};
// Items on that product's shelf (product order; the stems are ProductTypeName's).
inline constexpr KeySpec ShelfItems[kProductCount] = {
    {"Type01", S::Prefs, T::Int, 0, kArea, 0, 100}, {"Type02", S::Prefs, T::Int, 0, kArea, 0, 100},
    {"Type03", S::Prefs, T::Int, 0, kArea, 0, 100}, {"Type04", S::Prefs, T::Int, 0, kArea, 0, 100},
    {"Type05", S::Prefs, T::Int, 0, kArea, 0, 100}, {"Type06", S::Prefs, T::Int, 0, kArea, 0, 100},
    {"Type07", S::Prefs, T::Int, 0, kArea, 0, 100}, {"Type08", S::Prefs, T::Int, 0, kArea, 0, 100}};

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
                                              &Keys::GDPRAccepted,
                                              &Keys::LevelPlayTime,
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
                                              &Keys::TruckPresent,
                                              &Keys::FirstRushTaken,
                                              &Keys::DeskBills,
                                              &Keys::ShelfItems[0],
                                              &Keys::ShelfItems[1],
                                              &Keys::ShelfItems[2],
                                              &Keys::ShelfItems[3],
                                              &Keys::ShelfItems[4],
                                              &Keys::ShelfItems[5],
                                              &Keys::ShelfItems[6],
                                              &Keys::ShelfItems[7]};

// The range of a stored key of the save store or of the preference store: a game-wide entry's
// stem, or a per-area entry's stem and the digit 1, 2 or 3. False for a key the table does not
// hold. The game gives these to its stores (KeyValueStore::UseRanges).
bool SavedRange(std::string_view key, ValueRange& out);
bool PreferenceRange(std::string_view key, ValueRange& out);

}  // namespace sf
