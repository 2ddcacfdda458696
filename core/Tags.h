// The tags and layers by which the game recognises what it touches. The scene builder sets
// them and the game compares them, so both take them from here.
#pragma once

#include <string_view>

namespace sf {

struct Tags {
    Tags() = delete;
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Customer = "customer";
    static constexpr std::string_view Unlock = "unlock";  // an unlock spot
    static constexpr std::string_view CashCounter = "cashcounter";
    static constexpr std::string_view Cashier = "cashier";  // the player's place at the counter
    static constexpr std::string_view Truck = "truck";
    static constexpr std::string_view AreaBoundary = "area_boundary";
    static constexpr std::string_view Staff = "staff";  // the staff desk
    static constexpr std::string_view Door = "door";
};

struct Layers {
    Layers() = delete;
    static constexpr int Shelf = 6;  // the player and the assistants know shelves by it
    static constexpr int Pile = 11;  // and stock piles by this one
};

}  // namespace sf
