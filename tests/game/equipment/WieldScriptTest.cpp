#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/GameProgram.h"

namespace {

// The real program, headless: the pistol picked up from the test room's shelf ends up in the hands,
// and the medkit beside it heals once, is used up and gives the pistol back.
TEST(WieldScriptTest, ThePistolPickedUpInTheTestRoomIsWielded) {
    const auto run = testsupport::RunGameScript("tests/game/equipment/pick_up_and_wield.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(R"("field":"CurrentItemName","value":"FP Pistol")"), std::string::npos)
        << run.output;
    // Healing from 40: the medkit's 50 plus what regenerated meanwhile, never a second heal.
    const std::string key = R"("field":"Health","value":)";
    const auto at = run.output.find(key);
    ASSERT_NE(at, std::string::npos) << run.output;
    const double health = std::strtod(run.output.c_str() + at + key.size(), nullptr);
    EXPECT_GE(health, 90);
    EXPECT_LT(health, 100);
}

}  // namespace
