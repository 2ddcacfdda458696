#include "staff/DeliveryBoyManager.h"

#include "platform/Inspector.h"

namespace sf {

void DeliveryBoyManager::Inspect(Inspector& v) {
    v.Field("mainSpeed", mainSpeed);
    v.Field("maxCap", maxCap);
}

}  // namespace sf
