/*
 * Applies the shared pool rules to floating amounts, with an empty setup step because new ones
 * need no links.
 */
#include "store/DisplayMoneyPooler.h"

#include "money/DisplayMoneyControl.h"
#include "platform/Inspector.h"

namespace sf {

namespace {
void Nothing(DisplayMoneyControl&) {}
}  // namespace

void DisplayMoneyPooler::SpawnItems() {
    Fill(*gameObject, Nothing);
}
DisplayMoneyControl* DisplayMoneyPooler::SpawnItem() {
    return MakeOne(*gameObject, Nothing);
}
DisplayMoneyControl* DisplayMoneyPooler::PoolAItem() {
    return Take(*gameObject, Nothing);
}

void DisplayMoneyPooler::PutBackAItem(DisplayMoneyControl* amount) {
    // Return is false for null or an amount from elsewhere, which is then left untouched.
    if (Return(*gameObject, amount)) amount->gameObject->SetActive(false);
}

void DisplayMoneyPooler::Inspect(Inspector& v) {
    InspectPool(v);
}

}  // namespace sf
