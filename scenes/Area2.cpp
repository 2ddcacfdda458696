// Shop area 2, "Market Hall": opened from the map once the first shop is full.
//
// The player arrives with upgrades and a cashier habit, so prices start where area 1's
// middle was, and bills are worth $15 with customers wanting three items: a customer brings
// $45, the first spot ($300) takes about seven customers.
#include "scenes/ShopArea.h"

namespace sf {

AreaDesign Area2Design() {
    AreaDesign d;
    d.areaNumber = 2;
    d.name = "Market Hall";
    d.floor = {0.78f, 0.87f, 0.8f, 1};  // mint
    d.walls = {0.96f, 0.9f, 0.8f, 1};
    d.shelves = {0.86f, 0.45f, 0.3f, 1};  // terracotta
    d.accent = {0.95f, 0.75f, 0.25f, 1};
    d.priceLadder = {300, 450, 650, 900, 1200, 1600, 2100, 2700};
    d.billValue = 15;
    d.customerDemand = 3;
    d.hasBoundary = true;
    return d;
}

}  // namespace sf
