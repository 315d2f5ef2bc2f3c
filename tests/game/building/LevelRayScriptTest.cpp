#include <gtest/gtest.h>

#include "tests/support/GameProgram.h"

namespace {

// The real program, headless, puts the player in front of a drawer, the key door and the barrier:
// the level ray must name each one (the script's expects fail the run otherwise).
TEST(LevelRayScriptTest, TheLevelRayNamesTheLevelsProps) {
    const auto run = testsupport::RunGameScript("tests/game/building/level_ray.gls");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
