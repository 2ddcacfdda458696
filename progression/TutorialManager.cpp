#include "progression/TutorialManager.h"

#include "platform/Inspector.h"

namespace sf {

void TutorialManager::Inspect(Inspector& v) { v.Field("MapNavigator", MapNavigator); }

}  // namespace sf
