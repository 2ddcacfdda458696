// The staff and upgrade level data of the shop areas: the hiring ladder, the assistants' and
// the player's upgrade ladders with their first levels, and the level counter's start.
#pragma once

#include <vector>

namespace sf {

struct StaffDesign {
    std::vector<int> hirePrices;  // entry k: the (k+1)-th assistant hired in the area
    // The assistants' shared upgrades, one entry longer than the steps that can be bought.
    std::vector<int> assistantSpeedPrices, assistantCapacityPrices, assistantMagnetPrices;
    float assistantSpeed = 3;  // first levels, before anything is saved
    int assistantCapacity = 3;
    float assistantMagnet = 3.5f;
    // The player's upgrades, one entry longer than the steps that can be bought.
    std::vector<int> playerMagnetPrices, playerPickUpPrices, playerCapacityPrices;
    float playerMagnet = 3.0f;  // first values, before anything is saved
    float playerPickUpTime = 0.65f;
    int playerCapacity = 8;
    // The level counter when the area loads (the level is not saved).
    int startLevel = 1;
    int startProducts = 0;
};

StaffDesign StaffDesignOf(int areaNumber);

}  // namespace sf
