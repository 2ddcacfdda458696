#include "progression/TutorialManager.h"

#include "platform/Inspector.h"

namespace sf {

void TutorialManager::PlayTutorial(int step) {
    played.push_back(step);
}

void TutorialManager::Inspect(Inspector& v) {
    v.Field("MapNavigator", MapNavigator);
    v.Field("played", played);
}

}  // namespace sf
