#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameProgram.h"

namespace {

using testsupport::RunGameScript;

// The console script walks the player of the test room up to the door key; the real program runs it
// headless and must show the key's prompt in the log and read it back.
TEST(WalkToPropScriptTest, TheDoorKeyInTheTestRoomShowsItsPrompt) {
    const auto run = RunGameScript("tests/game/interaction/walk_to_prop.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[info] Interaction prompt: \"Door Key\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(R"("field":"LastPrompt","value":"Door Key")"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(R"("field":"LastArmedItemName","value":"DoorKey")"), std::string::npos)
        << run.output;
}

// The same through a pick-up: walking up to the shelf shows the pistol's prompt, the interact key puts
// it in the holster and the message comes back through the console.
TEST(WalkToPropScriptTest, ThePistolOnTheShelfEndsUpInTheHolster) {
    const auto run = RunGameScript("tests/game/interaction/pick_up_pistol.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[info] Interaction prompt: \"Pick up PISTOL\""), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(R"("field":"Contents","value":["Holster: Pistol","Backpack:","Ammo:"])"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(R"({"variable":"message","value":"Picked up <color=#F99921>Pistol</color>"})"),
              std::string::npos)
        << run.output;
}

}  // namespace
