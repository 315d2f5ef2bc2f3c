// The dynamic resolution's choices from frame times: down when over the budget, by about the share
// of pixels that fits, up slowly when well under it, within the player's scale and the least.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/DynamicResolution.h"

namespace {

using eng::DynamicResolution;

// Feeds each frame time for a full window and returns the scale after each window.
std::vector<float> Windows(DynamicResolution& d, const std::vector<double>& windows) {
    std::vector<float> out;
    for (double ms : windows) {
        for (int i = 0; i < DynamicResolution::kWindow; ++i) d.Frame(ms);
        out.push_back(d.Scale());
    }
    return out;
}

TEST(DynamicResolutionTest, ScaleFollowsTheFrameTime) {
    struct Case {
        const char* what;
        float budget, player;
        std::vector<double> windows;  // frame time through each window, ms
        std::vector<float> scales;    // the scale after each
    };
    const Case cases[] = {
        {"off: the player's scale whatever the time", 0, 0.8f, {100, 5}, {0.8f, 0.8f}},
        {"within the budget: nothing moves", 16.7f, 1, {16, 17.5f, 15}, {1, 1, 1}},
        // 4x the pixel time: half the width and height would fit, but a window moves a quarter at most.
        {"far over: a quarter down, then to the fit", 16.7f, 1, {66.8, 33.4}, {0.75f, 0.75f * 0.7071f}},
        {"slightly over: to the share that fits", 16.7f, 1, {20}, {0.9138f}},
        {"never below the least", 16.7f, 1, {200, 200, 200, 200}, {0.75f, 0.5f, 0.5f, 0.5f}},
        {"well under after a fall: up a step a window", 16.7f, 1, {30, 8, 8}, {0.75f, 0.8f, 0.85f}},
        {"never above the player's scale", 16.7f, 0.7f, {5, 5}, {0.7f, 0.7f}},
        // A frame over a quarter second is a load or a pause, not drawing.
        {"pauses are left out", 16.7f, 1, {400, 400}, {1, 1}},
    };
    for (const Case& c : cases) {
        DynamicResolution d;
        d.Configure(c.budget, c.player);
        const std::vector<float> got = Windows(d, c.windows);
        ASSERT_EQ(got.size(), c.scales.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.scales[i], 2e-3f) << c.what << ", window " << i;
    }
}

TEST(DynamicResolutionTest, AnotherSettingKeepsWhatTheFramesFound) {
    DynamicResolution d;
    d.Configure(16.7f, 1);
    Windows(d, {40});
    const float found = d.Scale();
    ASSERT_LT(found, 1);
    d.Configure(16.7f, 1);  // some other setting was written
    EXPECT_FLOAT_EQ(d.Scale(), found);
    d.Configure(16.7f, 0.6f);  // the player lowered the most
    EXPECT_FLOAT_EQ(d.Scale(), 0.6f);
    d.Configure(0, 1);  // switched off
    EXPECT_FLOAT_EQ(d.Frame(16), 1);
    // Bad numbers from a damaged store: off, and the player's scale kept in range.
    d.Configure(std::numeric_limits<float>::quiet_NaN(), 3);
    EXPECT_FLOAT_EQ(d.Frame(100), 1);
}

}  // namespace
