// The names that leave the game as text: analytics parameters, staff panel row names and
// storage keys carry them spelled exactly, so a renamed value would break what is sent or
// saved without any other test noticing.
#include <gtest/gtest.h>

#include <string_view>

#include "core/Enums.h"

namespace sf {
namespace {

template <typename E>
struct NameCase {
    E value;
    std::string_view name;
};

template <typename E, size_t N>
void ExpectNames(std::string_view (*nameOf)(E), const NameCase<E> (&cases)[N]) {
    for (const NameCase<E>& c : cases)
        EXPECT_EQ(nameOf(c.value), c.name) << static_cast<int>(c.value);
    // One past the last value has no name.
    EXPECT_EQ(nameOf(static_cast<E>(N)), std::string_view{});
}

TEST(EnumNames, AdTypesPlacementsAndStatusesAreSentAsTheirExactNames) {
    const NameCase<adType> types[] = {{adType::interstitial, "interstitial"},
                                      {adType::rewarded, "rewarded"}};
    ExpectNames(AdTypeName, types);
    const NameCase<adPlacements> placements[] = {{adPlacements::ad_on_door, "ad_on_door"},
                                                 {adPlacements::ad_on_level_up, "ad_on_level_up"},
                                                 {adPlacements::cash_reward, "cash_reward"},
                                                 {adPlacements::cash_multiplier, "cash_multiplier"},
                                                 {adPlacements::rush_hour, "rush_hour"}};
    ExpectNames(AdPlacementName, placements);
    const NameCase<adStatus> statuses[] = {
        {adStatus::start, "start"}, {adStatus::watched, "watched"}, {adStatus::clicked, "clicked"}};
    ExpectNames(AdStatusName, statuses);
}

TEST(EnumNames, ShelfAndProductTypesKeepTheirNamesAndTheirOrder) {
    const NameCase<ShelfType> shelves[] = {
        {ShelfType::Apple, "Apple"}, {ShelfType::Milk, "Milk"},     {ShelfType::Cereal, "Cereal"},
        {ShelfType::Water, "Water"}, {ShelfType::Banana, "Banana"}, {ShelfType::Egg, "Egg"},
        {ShelfType::Fish, "Fish"},   {ShelfType::Meat, "Meat"}};
    ExpectNames(ShelfTypeName, shelves);
    // Analytics send a shelf as its integer value: the order is part of the format too.
    for (int i = 0; i < kProductCount; ++i)
        EXPECT_EQ(static_cast<int>(shelves[i].value), i) << shelves[i].name;
    const NameCase<ProductType> products[] = {
        {ProductType::Type01, "Type01"}, {ProductType::Type02, "Type02"},
        {ProductType::Type03, "Type03"}, {ProductType::Type04, "Type04"},
        {ProductType::Type05, "Type05"}, {ProductType::Type06, "Type06"},
        {ProductType::Type07, "Type07"}, {ProductType::Type08, "Type08"}};
    ExpectNames(ProductTypeName, products);
}

}  // namespace
}  // namespace sf
