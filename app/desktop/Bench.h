// `shopfloor --bench`: the drawing benchmark. Shop area 1 with all eight shelves bought and
// 30 customers walking the aisles, at the window's size (720 × 1280 unless told), on a
// fixed frame time; reports the time per frame (median, 99th percentile) and the draw calls
// per frame as JSON.
#pragma once

#include <iosfwd>

namespace sf {

class DesktopApp;

// Runs on a started app (scene 1, stores in memory, no vsync); returns the exit code.
int RunRenderBench(DesktopApp& app, int frames, std::ostream& out);

}  // namespace sf
