// The game's enumerations. Where a value's name is written as text (a storage key, an
// analytics parameter, an object name), the name is part of a saved or sent format: the
// *Name functions give it, spelled exactly.
#pragma once

#include <string_view>

namespace sf {

enum class ProductType { Type01, Type02, Type03, Type04, Type05, Type06, Type07, Type08 };
// apple, milk, water, cereal, banana, egg, fish, meat

enum class ShelfType { Apple, Milk, Cereal, Water, Banana, Egg, Fish, Meat };

enum class adType { interstitial, rewarded };
enum class adPlacements { ad_on_door, ad_on_level_up, cash_reward, cash_multiplier, rush_hour };
enum class adStatus { start, watched, clicked };

enum class SFXType {
    None,
    PickItems,
    DeliveryItems,
    CashierSpawn,
    DoorCreak,
    FootStep,
    MoneyThrow,
    MoneyCashRegister,
    MoneyExpense,
    ShelfUnlock,
    TruckEngine,
    TruckHorn,
    ButtonSound
};

enum class HapticType { LightImpact, MediumImpact, HeavyImpact, Success, Failure };
enum class RushState { NotOffered, Offered, Running };
enum class SelectedPanelType { unlock, update };
enum class AssitantPanelState { shelfLocked, ShelfUnlocked, AssitantUnlocked };
enum class AssitantUpdateType { Speed, Capacity, Magnet };

inline constexpr int kProductCount = 8;

std::string_view ProductTypeName(ProductType t);  // "Type01" …
std::string_view ShelfTypeName(ShelfType t);      // "Apple" …
std::string_view AdTypeName(adType t);
std::string_view AdPlacementName(adPlacements p);
std::string_view AdStatusName(adStatus s);

// The two numberings differ at cereal and water.
ShelfType ShelfTypeOf(ProductType t);
ProductType ProductTypeOf(ShelfType t);

}  // namespace sf
