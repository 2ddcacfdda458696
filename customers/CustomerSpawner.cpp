#include "customers/CustomerSpawner.h"

#include "platform/Inspector.h"

namespace sf {

void CustomerSpawner::Inspect(Inspector& v) {
    v.Field("spawnTime", spawnTime);
    v.Field("StartOnDelay", StartOnDelay);
}

}  // namespace sf
