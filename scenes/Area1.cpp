// Shop area 1, "Corner Shop": the first shop, where the tutorial runs.
//
// Economy: a bill is worth $10 and a customer pays three, so each customer brings $30. The
// first spot costs $80: after the first customer (placed when the player walks in) and two
// from the spawners, which at one shelf and 11 s intervals takes one to two minutes of play
// including restocking. The tutorial's "unlock a shelf" step waits for $50, so the player
// sees the offer a customer before it can be paid. Later steps climb about 1.5× a shelf, as
// each shelf also brings more customers (the spawn interval drops 0.8 s per purchase).
#include "scenes/ShopArea.h"

namespace sf {

AreaDesign Area1Design() {
    AreaDesign d;
    d.areaNumber = 1;
    d.name = "Corner Shop";
    d.floor = {0.93f, 0.88f, 0.78f, 1};  // warm tiles
    d.walls = {0.84f, 0.9f, 0.96f, 1};
    d.shelves = {0.32f, 0.52f, 0.84f, 1};  // blue shelves, easy to tell from the floor
    d.accent = {0.35f, 0.8f, 0.45f, 1};
    d.priceLadder = {80, 150, 250, 400, 600, 850, 1200, 1600};
    d.billValue = 10;
    d.customerDemand = 2;  // a shelf of 12 serves six customers before it needs the player
    d.hasBoundary = true;
    return d;
}

}  // namespace sf
