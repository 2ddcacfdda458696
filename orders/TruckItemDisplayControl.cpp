/*
 * Shows one product of an order as a picture with either a number or a tick; picture and text are
 * written only when they differ from what is shown, and parts that are not set are skipped.
 */
#include "orders/TruckItemDisplayControl.h"

#include <charconv>

#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sf {

void TruckItemDisplayControl::EnableItemDisplay(std::string_view itemSprite, int productCount) {
    gameObject->SetActive(true);
    const bool done = productCount <= 0;
    if (itemCounttext) itemCounttext->gameObject->SetActive(!done);
    if (CompleteTick) CompleteTick->SetActive(done);
    if (displayLogo && displayLogo->sprite != itemSprite) displayLogo->sprite = itemSprite;
    if (itemCounttext) {
        // Redrawn after every loaded piece: written in place, so it allocates nothing.
        char digits[12];
        // Twelve characters hold the longest 32-bit int, -2147483648 with its 11; to_chars adds no
        // terminator, so the length comes from r.ptr.
        const auto r = std::to_chars(digits, digits + sizeof digits, productCount);
        const std::string_view text(digits, static_cast<size_t>(r.ptr - digits));
        if (itemCounttext->text != text) itemCounttext->text.assign(text);
    }
}

void TruckItemDisplayControl::DisableItemDisplay() {
    gameObject->SetActive(false);
    if (itemCounttext) itemCounttext->gameObject->SetActive(true);
    if (CompleteTick) CompleteTick->SetActive(false);
}

void TruckItemDisplayControl::Inspect(Inspector& v) {
    v.Field("displayLogo", displayLogo);
    v.Field("itemCounttext", itemCounttext);
    v.Field("CompleteTick", CompleteTick);
}

}  // namespace sf
