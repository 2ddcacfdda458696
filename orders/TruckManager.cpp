#include "orders/TruckManager.h"

#include "platform/Inspector.h"

namespace sf {

void TruckManager::Awake() { instance = this; }

void TruckManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TruckManager::Inspect(Inspector& v) { v.Field("TruckAppearTimer", TruckAppearTimer); }

}  // namespace sf
