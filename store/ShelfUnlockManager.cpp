#include "store/ShelfUnlockManager.h"

#include "platform/Inspector.h"

namespace sf {

std::string PriceText(int amount) { return "$" + std::to_string(amount); }

void ShelfUnlockManager::SetPrice(int newPrice) { price = newPrice; }

void ShelfUnlockManager::Inspect(Inspector& v) {
    v.Field("price", price);
    v.Field("shelf", shelf);
    v.Field("inventory", inventory);
    v.Field("shelfType", shelfType);
}

}  // namespace sf
