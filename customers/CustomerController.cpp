#include "customers/CustomerController.h"

#include "platform/Inspector.h"

namespace sf {

void CustomerController::Inspect(Inspector& v) { v.Field("inUse", inUse); }

}  // namespace sf
