#include "staff/HireManager.h"

#include "platform/Inspector.h"

namespace sf {

void HireManager::Inspect(Inspector& v) {
    v.Field("unlockPrice", unlockPrice);
}

}  // namespace sf
