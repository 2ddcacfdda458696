// The rewarded cash button beside a price button. A stand-in: rows show and hide it; the
// ad request and the reward amount come with the upgrade buttons.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class RewardedButtonControl : public Component {};

}  // namespace sf
