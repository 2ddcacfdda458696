#include "upgrades/UpdateButtonControl.h"

#include <string>

#include "platform/Inspector.h"
#include "platform/ui/Text.h"

namespace sf {

void UpdateButtonControl::UpdateButton() {
    if (PriceText) PriceText->text = "$" + std::to_string(Price);
}

void UpdateButtonControl::Inspect(Inspector& v) {
    v.Field("Price", Price);
}

}  // namespace sf
