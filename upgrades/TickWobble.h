// The availability tick's wobble: a quick shake about the depth axis, then a second's rest,
// over and over, under a tween id of the caller's. Shared by the level button and the staff
// panel's tabs.
#pragma once

#include <string_view>

namespace sf {

class GameObject;

// Starts the wobble and switches the tick on; nothing if it already runs.
void StartTickWobble(GameObject* tick, std::string_view id);
// Stops it, straightens the tick and switches it off.
void StopTickWobble(GameObject* tick, std::string_view id);

}  // namespace sf
