// The shop areas' level data. All three share one floor plan (so the eight product slots
// stand in the same places) and differ in looks, price ladders and a few designer values,
// which each area's file sets with a word on why.
//
// No area offers an extension spot (map/AreaManager): the floor plan holds all eight
// shelves from the start, and growth comes from the next shop on the map instead; an
// extension would need a second floor plan that the product table has no slots for.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sf {

class Scene;

struct AreaDesign {
    int areaNumber = 1;
    std::string name;
    Color floor, walls, shelves, accent;
    std::vector<int> priceLadder;   // entry k: price of the next shelf after k were bought
    int billValue = 10;             // the wallet's increaseAmount
    int customerDemand = 2;         // items each customer wants
    int itemsPerProduct = 30;       // each product's item pool
    int spareItemsPerProduct = 16;  // kept aside for the pool's growth
    bool hasBoundary = true;        // a barrier before the map exit until 7 shelves are bought
    bool pilesUseFiller = false;    // stock piles show their picture board instead of crates
};

AreaDesign Area1Design();
AreaDesign Area2Design();
AreaDesign Area3Design();

void BuildShopArea(Scene& scene, const AreaDesign& design);

}  // namespace sf
