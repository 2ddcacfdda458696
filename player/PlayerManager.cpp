#include "player/PlayerManager.h"

namespace sf {

void PlayerManager::Inspect(Inspector& /*v*/) {}

}  // namespace sf
