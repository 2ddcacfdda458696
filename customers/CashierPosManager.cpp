/*
 * Shows the marker's link to its counter in the inspector, nothing more.
 */
#include "customers/CashierPosManager.h"

#include "customers/CashCounterManager.h"
#include "platform/Inspector.h"

namespace sf {

void CashierPosManager::Inspect(Inspector& v) {
    v.Field("cashCounter", cashCounter);
}

}  // namespace sf
