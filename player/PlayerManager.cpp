#include "player/PlayerManager.h"

namespace sf {

void PlayerManager::UIMoneyGenerate() {}

void PlayerManager::Inspect(Inspector& /*v*/) {}

}  // namespace sf
