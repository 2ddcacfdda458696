#include "staff/AssistantUpdateManager.h"

#include "platform/Inspector.h"

namespace sf {

void AssistantUpdateManager::Inspect(Inspector& v) {
    v.Field("currentRadious", currentRadious);
    v.Field("currentSpeed", currentSpeed);
    v.Field("currentCapacity", currentCapacity);
}

}  // namespace sf
