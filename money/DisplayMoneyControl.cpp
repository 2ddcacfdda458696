#include "money/DisplayMoneyControl.h"

#include "platform/Inspector.h"

namespace sf {

void DisplayMoneyControl::Inspect(Inspector& v) { v.Field("inUse", inUse); }

}  // namespace sf
