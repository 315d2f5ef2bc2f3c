#include <gtest/gtest.h>

#include "tests/support/GameProgram.h"

namespace {

// The real program plays the level from the start to the way out: it walks between the props, faces
// each and presses Interact in the puzzle's order, with the ghost held still. Every step's expect
// (the prompt the ray armed and the one on screen, the key or flag taken) fails the run otherwise, and
// so does a shut way out. It ends on the win panel.
TEST(WalkthroughScriptTest, TheLevelIsPlayedFromTheStartToTheWinScreen) {
    const auto run = testsupport::RunGameScript("tests/game/walkthrough/walkthrough.gls", "--seconds 200");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(R"({"path":"/Interface/GameWinPanel","active":true})"), std::string::npos)
        << run.output;
}

}  // namespace
