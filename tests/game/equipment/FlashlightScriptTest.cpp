#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

// Every number printed after `key`, in order.
std::vector<double> Values(const std::string& output, const std::string& key) {
    std::vector<double> values;
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1))
        values.push_back(std::strtod(output.c_str() + at + key.size(), nullptr));
    return values;
}

// The real program, headless: the flashlight from the test room's floor hangs in the right hand, the
// view camera takes its field of view, and its beam follows the switch time and the fades.
TEST(FlashlightScriptTest, TheBeamFollowsTheSwitchAndTheFades) {
    const auto run = testsupport::RunGameScript("tests/game/equipment/flashlight.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<double> fov = Values(run.output, R"("field":"fieldOfView","value":)");
    ASSERT_EQ(fov.size(), 1u) << run.output;
    EXPECT_DOUBLE_EQ(fov[0], 45) << "the flashlight's own view";
    const std::vector<double> i = Values(run.output, R"("field":"intensity","value":)");
    ASSERT_EQ(i.size(), 6u) << run.output;
    // On: dark before the switch time (0.25 s), fading in over 0.3 s, then full (2.6 with a 3 % flicker).
    EXPECT_EQ(i[0], 0) << "0.15 s after the press";
    EXPECT_GT(i[1], 0.3) << "0.4 s: fading in";
    EXPECT_LT(i[1], 2.3) << "0.4 s: fading in";
    EXPECT_NEAR(i[2], 2.6, 0.15) << "0.8 s: full";
    // Off: still lit before the switch time, fading out, then dark.
    EXPECT_NEAR(i[3], 2.6, 0.15) << "0.15 s after the second press";
    EXPECT_GT(i[4], 0.3) << "0.4 s: fading out";
    EXPECT_LT(i[4], 2.3) << "0.4 s: fading out";
    EXPECT_EQ(i[5], 0) << "0.8 s: dark";
}

}  // namespace
