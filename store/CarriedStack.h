// Laying out a carried stack: each item on the one below it, the first at the stack's base.
// The player and the assistants carry their products the same way.
#pragma once

#include <vector>

namespace sf {

class ItemPositionControl;
class Transform;

void StackOnBase(const std::vector<ItemPositionControl*>& items, const Transform& base);

}  // namespace sf
