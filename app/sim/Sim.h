// The headless runner's library: options, scenario scripts and the run summary, shared by
// shop-sim's main and the tests that drive it.
#pragma once

namespace sf {}
