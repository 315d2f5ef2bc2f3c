#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameProgram.h"

namespace {

// The real program, headless: with the holster filled from the test room's floor, a tap on a second
// rifle takes nothing and holding interact swaps it for the pistol in the hands.
TEST(SwapScriptTest, HoldingInteractOnAFullHolsterSwapsTheHeldWeapon) {
    const auto run = testsupport::RunGameScript("tests/game/equipment/full_holster_swap.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
