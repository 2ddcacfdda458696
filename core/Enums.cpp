/*
 * Turns enum values into their fixed text names and converts between the product and shelf
 * numberings. Each name function indexes a table by the enum's integer value, so the table must
 * follow the declaration order and grow with the enum. The returned views point at static string
 * literals and stay valid for the whole run.
 */
#include "core/Enums.h"

namespace sf {

namespace {
// N is deduced from the table, so the bound follows its length. A value outside it, such as 8 cast
// to ProductType, gives an empty view instead of reading past the end.
template <size_t N>
std::string_view Pick(const std::string_view (&names)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[i] : std::string_view{};
}
}  // namespace

std::string_view ProductTypeName(ProductType t) {
    static constexpr std::string_view names[] = {"Type01", "Type02", "Type03", "Type04",
                                                 "Type05", "Type06", "Type07", "Type08"};
    return Pick(names, static_cast<int>(t));
}

std::string_view ShelfTypeName(ShelfType t) {
    static constexpr std::string_view names[] = {"Apple",  "Milk", "Cereal", "Water",
                                                 "Banana", "Egg",  "Fish",   "Meat"};
    return Pick(names, static_cast<int>(t));
}

std::string_view AdTypeName(adType t) {
    static constexpr std::string_view names[] = {"interstitial", "rewarded"};
    return Pick(names, static_cast<int>(t));
}

std::string_view AdPlacementName(adPlacements p) {
    static constexpr std::string_view names[] = {"ad_on_door", "ad_on_level_up", "cash_reward",
                                                 "cash_multiplier", "rush_hour"};
    return Pick(names, static_cast<int>(p));
}

std::string_view AdStatusName(adStatus s) {
    static constexpr std::string_view names[] = {"start", "watched", "clicked"};
    return Pick(names, static_cast<int>(s));
}

// Type03 is water with value 2, but 2 in ShelfType is Cereal, so a plain cast would swap the two.
// The other six values agree and are cast.
ShelfType ShelfTypeOf(ProductType t) {
    switch (t) {
        case ProductType::Type03:
            return ShelfType::Water;
        case ProductType::Type04:
            return ShelfType::Cereal;
        default:
            return static_cast<ShelfType>(static_cast<int>(t));
    }
}

// The inverse of ShelfTypeOf: converting there and back gives the starting value. A change to
// either enum's order must be made in both switches.
ProductType ProductTypeOf(ShelfType t) {
    switch (t) {
        case ShelfType::Water:
            return ProductType::Type03;
        case ShelfType::Cereal:
            return ProductType::Type04;
        default:
            return static_cast<ProductType>(static_cast<int>(t));
    }
}

}  // namespace sf
