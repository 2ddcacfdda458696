#include "customers/CashCounterManager.h"

namespace sf {

void CashCounterManager::SaveCashInDesk() {}

void CashCounterManager::Inspect(Inspector& /*v*/) {}

}  // namespace sf
