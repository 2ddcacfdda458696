// shop-sim's --screen WxH: the sizes phones have, and what is not a size.
#include <gtest/gtest.h>

#include "app/sim/Sim.h"

namespace sf {
namespace {

TEST(ScreenOption, ReadsWidthByHeightAndRefusesWhatIsNotASize) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"720x1280", true, 720, 1280},
        {"1170x2532", true, 1170, 2532},
        {"360X640", true, 360, 640},
        {"x640", false, 0, 0},
        {"720x", false, 0, 0},
        {"720*1280", false, 0, 0},
        {"-720x1280", false, 0, 0},
        {"8x8", false, 0, 0},
        {"99999x1280", false, 0, 0},
        {"720x1280x3", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(ParseScreenSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.text;
            EXPECT_EQ(h, c.height) << c.text;
        } else {
            EXPECT_EQ(w, -1) << c.text << ": left alone";
        }
    }
}

TEST(ScreenOption, TheSimulatorStartsWithTheScreenItWasGiven) {
    SimOptions o;
    o.screenWidth = 1170;
    o.screenHeight = 2532;
    Simulator sim(o);
    EXPECT_EQ(sim.GetWorld().screen.width, 1170);
    EXPECT_EQ(sim.GetWorld().screen.height, 2532);
    EXPECT_EQ(Simulator(SimOptions{}).GetWorld().screen.width, 720) << "the default";
}

}  // namespace
}  // namespace sf
