// The eight products as the game lists them everywhere: apple, milk, water, cereal, banana,
// egg, fish, meat (ProductType's order). A component that holds one field per product names
// its eight fields once, in a ProductFields table, and reads and writes them through it; no
// other code spells the eight fields out.
#pragma once

#include <array>
#include <cstddef>

#include "core/Enums.h"

namespace sf {

inline constexpr std::array<ProductType, kProductCount> kAllProducts = {
    ProductType::Type01, ProductType::Type02, ProductType::Type03, ProductType::Type04,
    ProductType::Type05, ProductType::Type06, ProductType::Type07, ProductType::Type08};

// 0 to 7 in product order; out-of-range values wrap, as the saved numbers always have.
constexpr std::size_t ProductIndex(ProductType t) {
    return static_cast<std::size_t>(t) % kProductCount;
}

// One field of `Owner` per product, in product order.
template <typename Owner, typename Field>
struct ProductFields {
    Field Owner::*member[kProductCount];

    Field& operator()(Owner& owner, ProductType t) const { return owner.*member[ProductIndex(t)]; }
    const Field& operator()(const Owner& owner, ProductType t) const {
        return owner.*member[ProductIndex(t)];
    }
    Field Get(const Owner& owner, ProductType t) const { return (*this)(owner, t); }
    void Set(Owner& owner, ProductType t, Field value) const { (*this)(owner, t) = value; }
};

// The unlock spots open in reveal order (milk, water, cereal, then the back row: banana,
// egg, fish, meat). The front row's three are shown from the start; the back row's four
// appear once that many shelves have been bought.
inline constexpr ProductType kRevealOrder[kProductCount - 1] = {
    ProductType::Type02, ProductType::Type03, ProductType::Type04, ProductType::Type05,
    ProductType::Type06, ProductType::Type07, ProductType::Type08};
inline constexpr int kBackRowOpensAfter = 3;  // purchases; also the back row's first spot
inline constexpr int kBackRowEnd = 7;         // one past the back row's last spot

}  // namespace sf
