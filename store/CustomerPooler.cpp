#include "store/CustomerPooler.h"

#include "customers/CustomerController.h"
#include "platform/Inspector.h"

namespace sf {

namespace {
// A customer carries the items a shelf gives it as its children, a few at a time.
constexpr size_t kItemsCarried = 8;
void Ready(CustomerController& c) {
    c.transform().ReserveChildren(c.transform().ChildCount() + kItemsCarried);
}
}  // namespace

void CustomerPooler::SpawnItems() {
    Fill(*gameObject, Ready);
}
CustomerController* CustomerPooler::SpawnItem() {
    return MakeOne(*gameObject, Ready);
}
CustomerController* CustomerPooler::PoolAItem() {
    return Take(*gameObject, Ready);
}

void CustomerPooler::PutBackAItem(CustomerController* customer) {
    if (Return(*gameObject, customer)) customer->gameObject->SetActive(false);
}

void CustomerPooler::Inspect(Inspector& v) {
    InspectPool(v);
}

}  // namespace sf
