// Staff and upgrade level data.
//
// Pace. In the first shop a customer brings $30 and takes 2 products; one shelf of 12 serves
// six customers. Shelves cost 80 … 1,200 for the eighth. The ladders below are set so that,
// all the way, something is in reach: while a shelf is being saved for, a player upgrade
// costs about a quarter to a half of the next shelf; assistants start at two shelves' worth
// and end a little above the last shelf, since each one replaces a person's restocking.
//
// Paced against the autoplay bot (shop-sim --autoplay 60, a fresh first shop; it buys an
// upgrade when it costs at most a third of its wallet): the first upgrade after 53 s, the
// first assistant after 88 s, the cashier after 2 min, the eighth shelf after 18 min and the
// eighth assistant after 28 min; level 2 after 52 s, then a level every 4 to 7 minutes up to
// level 7 at 24 min. After that the shop runs itself: the wallet grows by about $1,000 a
// minute with nobody restocking, and the later upgrade steps stay in reach.
//
// The upgrade levels and their step counters are shared by the three shops, so their ladders
// are too: a step costs the same wherever it is bought, and no shop is the cheap one to walk
// back to. Hiring is per shop and climbs with each shop's earnings.
#include "scenes/StaffData.h"

namespace sf {

namespace {

void SharedUpgrades(StaffDesign& d) {
    // Assistants: speed 3.0 → 5.1 m/s in 7 steps (+0.3), capacity 3 → 7 in 4 steps, magnet
    // 3.5 → 6.0 in 5 steps (+0.5). The first step of each is below a hire, so a player with
    // three assistants can make them all better for the price of one more; the last steps
    // cost about a late hire, as they pay off across every assistant at once.
    d.assistantSpeed = 3.0f;
    d.assistantCapacity = 3;
    d.assistantMagnet = 3.5f;
    d.assistantSpeedPrices = {200, 300, 450, 650, 900, 1200, 1600, 2000};
    d.assistantCapacityPrices = {300, 550, 900, 1400, 1800};
    d.assistantMagnetPrices = {150, 250, 400, 600, 900, 1200};

    // The player: magnet 3.0 → 8.0 in 15 steps (reach 0.83 → 2.2 m), pick-up 0.65 → 0.51 s
    // in 7 steps, capacity 8 → 20 in 12 steps. The first steps cost about one or two
    // customers ($30 each) so the LVL button's tick is the first thing to light up after the
    // first shelf; the pick-up steps are the dearest per step, as they speed every trip.
    d.playerMagnet = 3.0f;
    d.playerPickUpTime = 0.65f;  // the pick-up upgrade's steps start here (floor 0.5 s)
    d.playerCapacity = 8;
    d.playerMagnetPrices = {40,  60,  80,  100, 130, 160, 200, 240,
                            290, 340, 400, 460, 530, 600, 680, 760};
    d.playerPickUpPrices = {60, 110, 180, 270, 380, 520, 700, 900};
    d.playerCapacityPrices = {50, 80, 120, 160, 210, 270, 340, 420, 510, 610, 720, 840, 980};
}

}  // namespace

StaffDesign StaffDesignOf(int areaNumber) {
    StaffDesign d;
    SharedUpgrades(d);
    switch (areaNumber) {
        case 2:
            // Bills of $15 and three products a customer: $45 each. The first hire is
            // affordable with the free shelf alone (area 2 needs no bought shelf first).
            d.hirePrices = {400, 600, 850, 1150, 1500, 1900, 2400, 3000};
            d.startLevel = 2;  // an experienced player: the counter starts at 50
            break;
        case 3:
            // $60 a customer; the ladder doubles area 2's, as the shelf ladder does.
            d.hirePrices = {800, 1200, 1700, 2300, 3000, 3800, 4700, 5800};
            d.startLevel = 3;
            break;
        default:
            // The first hire needs two bought shelves ($230): $150 is what the third shelf's
            // customers bring in about two minutes. Later hires sit between the shelf prices,
            // so hiring and buying shelves alternate.
            d.hirePrices = {150, 250, 400, 600, 850, 1150, 1500, 2000};
            d.startLevel = 1;
            break;
    }
    return d;
}

}  // namespace sf
