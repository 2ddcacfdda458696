#include <gtest/gtest.h>

#include "app/common/ShadowFallback.h"

namespace sf {
namespace {

// Feeds start-up frames of `startMs`, then frames of `fastMs` with every `every`-th one
// `slowMs`; the frame on which Frame() said "give up", or -1.
int GiveUpFrame(double startMs, double fastMs, double slowMs, int every) {
    ShadowFallback f;
    for (int i = 0; i < ShadowFallback::kSkipped + ShadowFallback::kJudged + 200; ++i) {
        const bool judged = i >= ShadowFallback::kSkipped;
        const double ms = !judged ? startMs : (i % every == 0 ? slowMs : fastMs);
        if (f.Frame(ms)) return i;
    }
    return -1;
}

TEST(ShadowFallbackTest, GivesUpTheMapOnceWhenTheMedianFrameIsOverBudget) {
    const int decisive = ShadowFallback::kSkipped + ShadowFallback::kJudged - 1;
    struct Case {
        const char* what;
        double start, fast, slow;
        int every, expected;
    } cases[] = {
        {"a fast device keeps it", 16.7, 16.7, 16.7, 1, -1},
        {"a slow start-up alone does not count", 200, 16.7, 16.7, 1, -1},
        {"a slow device gives it up, once", 16.7, 30, 33, 2, decisive},
        {"a few slow frames among fast ones do not", 16.7, 16.7, 50, 5, -1},
        {"half of them slow: the median is a slow one", 16.7, 16.7, 40, 2, decisive},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GiveUpFrame(c.start, c.fast, c.slow, c.every), c.expected) << c.what;
}

TEST(ShadowFallbackTest, SoftwareRasterisersAreKnownByName) {
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRenderer("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))"));
    EXPECT_FALSE(IsSoftwareRenderer("Mali-G57 MC2"));
    EXPECT_FALSE(IsSoftwareRenderer(nullptr));
}

}  // namespace
}  // namespace sf
