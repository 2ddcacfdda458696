#include "store/ShelfUnlockManager.h"

#include "platform/Inspector.h"
#include "platform/ui/Text.h"

namespace sf {

std::string PriceText(int amount) { return "$" + std::to_string(amount); }

void ShelfUnlockManager::SetPrice(int newPrice) {
    price = newPrice;
    if (priceText) priceText->text = PriceText(price);
}

void ShelfUnlockManager::Inspect(Inspector& v) {
    v.Field("price", price);
    v.Field("priceText", priceText ? priceText->text : std::string());
    v.Field("shelf", shelf);
    v.Field("inventory", inventory);
    v.Field("shelfType", shelfType);
}

}  // namespace sf
