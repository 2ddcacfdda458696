// Chooses between the shadow map and blob shadows by the frames a device actually manages:
// it watches the time between frames for a while after start (skipping the first ones, which
// load and warm up), and gives up the map once if their median is over budget.
#pragma once

#include <vector>

namespace sf {

class ShadowFallback {
public:
    static constexpr int kSkipped = 60;        // frames of start-up not judged
    static constexpr int kJudged = 120;        // frames whose median decides
    static constexpr double kBudgetMs = 21.0;  // a 60 Hz frame and some slack

    ShadowFallback();
    // One frame's interval. True once, on the frame where the map should be given up.
    bool Frame(double ms);
    bool Decided() const { return decided_; }

private:
    std::vector<double> judged_;
    int seen_ = 0;
    bool decided_ = false;
};

// Whether a GL_RENDERER string names a software rasteriser, too slow for the shadow map and
// multisampling (Mesa's llvmpipe and softpipe, SwiftShader).
bool IsSoftwareRenderer(const char* glRenderer);

}  // namespace sf
