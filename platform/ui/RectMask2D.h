// RectMask2D: clips everything below it, drawing and pointer hits alike, to its own screen
// rectangle. Put it on a scroll view's viewport so rows scrolled out of sight cannot be hit.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class RectMask2D : public Component {};

}  // namespace sf
