// `shopfloor --bench`: the drawing benchmark. Shop area 1 in full swing (all eight shelves and
// assistants, a cashier, about 30 customers), at the window size (720 × 1280 unless told), on a
// fixed frame time; reports the time per frame (median, 99th percentile) and the draw calls
// per frame as JSON.
#pragma once

#include <iosfwd>

namespace sf {

class DesktopApp;

// Runs on a started app (scene 1, stores in memory, no vsync); returns the exit code. With
// `screenshot`, the last frame is also written as a picture of what was measured.
int RunRenderBench(DesktopApp& app, int frames, bool screenshot, std::ostream& out);

}  // namespace sf
