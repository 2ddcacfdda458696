// The game's rule for a missing reference. An instance a scene may do without (sound,
// haptics, analytics, the wallet, the truck, the tutorial and what it points at, a
// notification, the area boundary) is tested before use and the call is skipped, silently.
// A link the level data must set (a pool, a spawner's counter, a customer's shelf or exit, a
// stack base) is a fault of the level data: WiringFault says so in one line the first time
// that line would be written, and the call is skipped; the same fault met again stays quiet,
// so a broken link never floods the log frame after frame.
#pragma once

#include <string_view>

namespace sf {

void WiringFault(std::string_view tag, std::string_view message);

}  // namespace sf
