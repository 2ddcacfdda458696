/*
 * Shows the carried rush flag and seconds in the inspector.
 */
#include "rush/RushCarryOver.h"

#include "platform/Inspector.h"

namespace sf {

void RushCarryOver::Inspect(Inspector& v) {
    v.Field("rush", rush);
    v.Field("timer", timer);
}

}  // namespace sf
