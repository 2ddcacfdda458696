// The game's shared vocabulary: the eight-product tables, the key table and the once-only
// report of a broken link.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/Products.h"
#include "core/Wiring.h"
#include "customers/CustomerSpawner.h"
#include "orders/TruckManager.h"
#include "platform/Log.h"
#include "player/PlayerManager.h"

namespace sf {
namespace {

// A table with a member listed twice, or two swapped, sends one product's value into
// another's field. Each product is written alone and must land in its own named field.
template <typename Owner, typename Field, typename Named>
void ExpectEachProductInItsOwnField(const ProductFields<Owner, Field>& table, Field value,
                                    Named named) {
    // A new Owner is made for each written product, so an earlier write can't hide a missing one.
    // The value passed in must differ from the field's default, or untouched fields would count as
    // written.
    for (ProductType t : kAllProducts) {
        Owner owner;
        table.Set(owner, t, value);
        for (ProductType other : kAllProducts) {
            // The named reader goes to the members directly. Checking only Set against Get would
            // miss a swapped table, because both would use the same wrong member and agree.
            const bool written = named(owner, other) == value;
            EXPECT_EQ(written, other == t)
                << ProductTypeName(t) << " written, " << ProductTypeName(other) << " read";
            EXPECT_EQ(table.Get(owner, other) == value, other == t);
        }
    }
}

TEST(ProductFields, EveryTableWritesEachProductIntoTheFieldOfThatName) {
    // These two addresses are only stored and compared, never followed. They have to be non-null
    // to stand out from fields that were not written.
    auto* marker = reinterpret_cast<GameObject*>(0x10);
    auto* shelf = reinterpret_cast<ShelfManager*>(0x20);
    using D = DataManager;
    // The lists in these readers follow ProductIndex: apple, milk, water, cereal and so on.
    // ShelfType has Cereal at 2 and Water at 3, the other way round, so its order must not be
    // copied here.
    ExpectEachProductInItsOwnField(D::ShelvesUnlocked, true, [](const D& d, ProductType t) {
        const bool f[] = {d.apple, d.milk, d.water, d.cereal, d.banana, d.egg, d.fish, d.meat};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::AssistantsHired, true, [](const D& d, ProductType t) {
        const bool f[] = {d.appleD,  d.milkD, d.waterD, d.cerealD,
                          d.bananaD, d.eggD,  d.fishD,  d.meatD};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::ShelfObjects, marker, [](const D& d, ProductType t) {
        GameObject* const f[] = {d.appleShelf,  d.milkShelf, d.waterShelf, d.cerealShelf,
                                 d.bananaShelf, d.eggShelf,  d.fishShelf,  d.meatShelf};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::InventoryObjects, marker, [](const D& d, ProductType t) {
        GameObject* const f[] = {d.appleInv,  d.milkInv, d.waterInv, d.cerealInv,
                                 d.bananaInv, d.eggInv,  d.fishInv,  d.meatInv};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::UnlockSpots, marker, [](const D& d, ProductType t) {
        GameObject* const f[] = {d.AppleUn,  d.MilkUn, d.WaterUn, d.CerealUn,
                                 d.BananaUn, d.EggUn,  d.FishUn,  d.MeatUn};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::Assistants, marker, [](const D& d, ProductType t) {
        GameObject* const f[] = {d.appleBoy,  d.milkBoy, d.waterBoy, d.cerealBoy,
                                 d.bananaBoy, d.eggBoy,  d.fishBoy,  d.meatBoy};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(D::ShelfLists, shelf, [](const D& d, ProductType t) {
        ShelfManager* const f[] = {d.AppleList,  d.MilkList, d.WaterList, d.CerealList,
                                   d.BananaList, d.EggList,  d.FishList,  d.MeatList};
        return f[ProductIndex(t)];
    });
    using P = PlayerManager;
    // The player and the spawner hold shelf links of their own, apart from those in DataManager.
    // Each set has its own table, so each is checked by itself.
    ExpectEachProductInItsOwnField(P::Shelves, shelf, [](const P& p, ProductType t) {
        ShelfManager* const f[] = {p.AppleList,  p.MilkList, p.WaterList, p.CerealList,
                                   p.BananaList, p.EggList,  p.FishList,  p.MeatList};
        return f[ProductIndex(t)];
    });
    using C = CustomerSpawner;
    ExpectEachProductInItsOwnField(C::Shelves, shelf, [](const C& c, ProductType t) {
        ShelfManager* const f[] = {c.AppleList,  c.MilkList, c.WaterList, c.CerealList,
                                   c.BananaList, c.EggList,  c.FishList,  c.MeatList};
        return f[ProductIndex(t)];
    });
    ExpectEachProductInItsOwnField(
        C::Pictures, std::string("picture"), [](const C& c, ProductType t) {
            // The list holds addresses so that eight strings aren't copied on each read; only the
            // one asked for is copied on return.
            const std::string* f[] = {&c.appleBar,  &c.milkBar, &c.waterBar, &c.cerealBar,
                                      &c.bananaBar, &c.eggBar,  &c.fishBar,  &c.meatBar};
            return *f[ProductIndex(t)];
        });
    using T = TruckManager;
    // Five serves as the marker here, so a demand that was not written must hold some other
    // number.
    ExpectEachProductInItsOwnField(T::Demands, 5, [](const T& o, ProductType t) {
        const int f[] = {o.appleDemand,  o.milkDemand, o.waterDemand, o.ceralDemand,
                         o.bananaDemand, o.eggDemand,  o.fishDemand,  o.meatDemand};
        return f[ProductIndex(t)];
    });
}

// A renamed key loses every player's progress under the old name: the saved names are fixed.
TEST(Keys, TheSavedNamesStayAsTheyWere) {
    // The left side is what the key table spells, the right side the fixed literal. A per-area key
    // is its stem followed by the area number: stem \"c2\" in area 3 gives \"c23\", and \"Type05\"
    // in area 2 gives \"Type052\".
    const std::pair<std::string, std::string> cases[] = {
        {std::string(Keys::Money.Name()), "money"},
        {std::string(Keys::PlayerCapacity.Name()), "PC"},
        {std::string(Keys::PlayerPickUp.Name()), "PP"},
        {std::string(Keys::PlayerReach.Name()), "PR"},
        {std::string(Keys::TutorialIndex.Name()), "TutorialIndex"},
        {std::string(Keys::AssistantRadius.Name()), "hr1"},
        {Keys::ShelvesBought.For(2), "unlockNum2"},
        {Keys::PriceLadder.For(1), "price1"},
        {Keys::SpawnTime2.For(3), "c23"},
        {Keys::ShelfBought[2].For(1), "water1"},
        {Keys::AssistantHired[3].For(2), "cereald2"},
        {Keys::ShelfItems[4].For(2), "Type052"},
        {Keys::DeskBills.For(1), "CashCounter1"},
        {Keys::CashierHired.For(2), "Cashier2"},
        {Keys::AreaOpened.For(3), "Area3"},
        {Keys::AreaPrepared.For(1), "AreaLoaded1"},
        {Keys::TruckAppearTime.For(2), "DeliveryTruckAppearTime2"},
        {Keys::TruckPresent.For(3), "DeliveryTruckPresent3"},
        {std::string(Keys::FirstRushTaken.Name()), "FirstRushHourTaken"},
        {Keys::AssistantsBought.For(1), "DeliveryManIndex1"},
        {std::string(Keys::CurrentArea.Name()), "CurrentArea"},
        {std::string(Keys::AssistantsHiredAllAreas.Name()), "Dboy"},
        {std::string(Keys::AssistantSpeedSteps.Name()), "DS1Price"},
        {std::string(Keys::AssistantCapacitySteps.Name()), "DC1Price"},
        {std::string(Keys::AssistantMagnetSteps.Name()), "DR1Price"},
        {std::string(Keys::PlayerMagnetSteps.Name()), "PRPrice"},
        {std::string(Keys::PlayerPickUpSteps.Name()), "PPPrice"},
        {std::string(Keys::PlayerCapacitySteps.Name()), "PCPrice"},
        {std::string(Keys::FirstCustomer.Name()), "FirstCustomer"},
        {std::string(Keys::GameOpened.Name()), "GameOpened"},
        {std::string(Keys::Sound.Name()), "Sound"},
        {std::string(Keys::Haptic.Name()), "Haptic"},
        {std::string(Keys::GDPRAccepted.Name()), "GDPRAccepted"},
        {std::string(Keys::LevelPlayTime.Name()), "LevelPlayTime"},
    };
    for (const auto& [key, saved] : cases) EXPECT_EQ(key, saved);
    // The shelf item stems must equal the product names, index by index: entry 4 has the stem
    // \"Type05\". Renaming a product would therefore also break this saved key.
    for (ProductType t : kAllProducts)
        EXPECT_EQ(Keys::ShelfItems[ProductIndex(t)].stem, ProductTypeName(t));
}

TEST(Keys, TheTableListsEveryKeyOnceWithTheTypeItsReadersUse) {
    // Entries are told apart by store and stem together, so the same stem may appear once in each
    // store. The set is filled here and used again further down to see whether a key is listed.
    std::set<std::pair<KeyStore, std::string_view>> seen;
    for (const KeySpec* k : kAllKeys) {
        // insert reports false in second when the pair is already there, which is how a repeated
        // entry is caught.
        EXPECT_TRUE(seen.insert({k->store, k->stem}).second) << k->stem << " listed twice";
    }
    // Stems and area numbers run together ("c1" in area 1 is "c11"), so no two entries may
    // spell the same key in any of the three areas.
    std::set<std::pair<KeyStore, std::string>> spelled;
    for (const KeySpec* k : kAllKeys)
        for (int area = 1; area <= (k->perArea ? 3 : 1); ++area) {
            // A per-area key is spelled three times, once for each area, and a plain key once. The
            // full spellings are compared, since two different stems can still produce the same
            // text.
            const std::string key = k->perArea ? k->For(area) : std::string(k->Name());
            EXPECT_TRUE(spelled.insert({k->store, key}).second) << key << " spelled twice";
        }
    for (ProductType t : kAllProducts) {
        // The arrays with one key per product are checked entry by entry, because leaving a single
        // product out of kAllKeys would leave that key without a range.
        const KeySpec* groups[] = {&Keys::ShelfBought[ProductIndex(t)],
                                   &Keys::AssistantHired[ProductIndex(t)],
                                   &Keys::ShelfItems[ProductIndex(t)]};
        for (const KeySpec* k : groups) {
            EXPECT_TRUE(k->perArea) << k->stem;
            EXPECT_TRUE(seen.count({k->store, k->stem})) << k->stem << " missing from kAllKeys";
        }
    }
    // A few entries stand for the value types and stores in use: whole number, array, float, flag
    // and a preference.
    EXPECT_EQ(Keys::Money.type, KeyType::Int);
    EXPECT_EQ(Keys::PriceLadder.type, KeyType::IntArray);
    EXPECT_EQ(Keys::SpawnTime1.type, KeyType::Float);
    EXPECT_EQ(Keys::ShelfBought[0].type, KeyType::Bool);
    EXPECT_EQ(Keys::ShelfItems[0].store, KeyStore::Prefs);
    // The services' own preferences.
    for (const KeySpec* k : {&Keys::Sound, &Keys::Haptic, &Keys::GDPRAccepted, &Keys::LevelPlayTime,
                             &Keys::FirstRushTaken}) {
        // These must be listed under the preferences store; the same stem under the save store
        // would not satisfy the lookup. They are shared by the whole game, so they carry no area
        // number.
        EXPECT_TRUE(seen.count({KeyStore::Prefs, k->stem})) << k->stem << " missing from kAllKeys";
        EXPECT_FALSE(k->perArea) << k->stem;
    }
    EXPECT_EQ(Keys::LevelPlayTime.type, KeyType::Float);
    EXPECT_EQ(Keys::GDPRAccepted.type, KeyType::Int);
}

TEST(WiringFault, ABrokenLinkIsReportedOnceThenSkippedQuietly) {
    ScopedLogCapture log;
    // The same fault is raised three times, as a check repeated each frame would do, and may give
    // one line only.
    for (int i = 0; i < 3; ++i) WiringFault("spawner", "'Left' has no cash counter");
    // The second message shares the source name but differs in text, and must still be reported:
    // silence applies to the whole message, not to its source.
    WiringFault("spawner", "'Right' has no cash counter");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"spawner: 'Left' has no cash counter",
                                                   "spawner: 'Right' has no cash counter"}));
}

}  // namespace
}  // namespace sf
