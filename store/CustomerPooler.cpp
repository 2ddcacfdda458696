#include "store/CustomerPooler.h"

#include "customers/CustomerController.h"
#include "platform/Inspector.h"

namespace sf {

namespace {
void Nothing(CustomerController&) {}
}  // namespace

void CustomerPooler::SpawnItems() {
    Fill(*gameObject, Nothing);
}
CustomerController* CustomerPooler::SpawnItem() {
    return MakeOne(*gameObject, Nothing);
}
CustomerController* CustomerPooler::PoolAItem() {
    return Take(*gameObject, Nothing);
}

void CustomerPooler::PutBackAItem(CustomerController* customer) {
    if (Return(*gameObject, customer)) customer->gameObject->SetActive(false);
}

void CustomerPooler::Inspect(Inspector& v) {
    InspectPool(v);
}

}  // namespace sf
