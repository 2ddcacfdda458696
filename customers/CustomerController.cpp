#include "customers/CustomerController.h"

#include "platform/Inspector.h"

namespace sf {

Routine CustomerController::MoveToCashCounter() {
    sentToCounter = true;
    co_return;
}

void CustomerController::Inspect(Inspector& v) {
    v.Field("inUse", inUse);
    v.Field("sentToCounter", sentToCounter);
}

}  // namespace sf
