// Shop area 3, "Superstore": the last shop. Its map exit is always open (there is no next
// shop to wall off), and its stock piles show big picture boards instead of crates.
//
// Bills are worth $20 and customers want three items ($60 a customer); the ladder doubles
// area 2's so the last shop lasts about as long as the first two together.
#include "scenes/ShopArea.h"

namespace sf {

AreaDesign Area3Design() {
    AreaDesign d;
    d.areaNumber = 3;
    d.name = "Superstore";
    d.floor = {0.83f, 0.83f, 0.9f, 1};  // cool grey
    d.walls = {0.97f, 0.97f, 0.97f, 1};
    d.shelves = {0.28f, 0.64f, 0.5f, 1};  // green
    d.accent = {0.55f, 0.45f, 0.9f, 1};
    d.priceLadder = {600, 900, 1300, 1800, 2400, 3100, 4000, 5000};
    d.billValue = 20;
    d.customerDemand = 3;
    d.hasBoundary = false;
    d.pilesUseFiller = true;
    return d;
}

}  // namespace sf
