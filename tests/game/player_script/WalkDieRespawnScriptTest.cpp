#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "tests/support/GameProgram.h"

namespace {

// The real program, headless: two seconds of forward walking reach the walking speed, K kills, and
// the respawn five seconds later brings health back to 100 (the script's own expects check both).
TEST(WalkDieRespawnScriptTest, WalksDiesAndRespawnsWithFullHealth) {
    const auto run = testsupport::RunGameScript("tests/game/player_script/walk_die_respawn.gls", "--seed 3");
    ASSERT_TRUE(run.exited) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex velocity(R"re("field":"Velocity","value":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, velocity)) << run.output;
    const float x = std::stof(m[1]), z = std::stof(m[3]);
    EXPECT_GT(std::sqrt(x * x + z * z), 2.0f) << run.output;
    EXPECT_NE(run.output.find(R"("field":"Health","value":100)"), std::string::npos) << run.output;
}

}  // namespace
