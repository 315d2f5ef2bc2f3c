#include <gtest/gtest.h>

#include "ConsoleFixture.h"

namespace consoletest {
namespace {

// The level's counters and escape flags are plain fields of the game manager and the exit door:
// scripts read and change them with get, set, expect and call, found anywhere by `**`.
const char* kLevel = R"({ "name": "LevelFlags", "objects": [
  { "name": "Systems", "children": [ { "name": "GameManager", "components": [ { "type": "Tavrin::GameManager" } ] } ] },
  { "name": "Hall", "children": [ { "name": "ExitDoor", "components": [ { "type": "ExitDoorSetup" } ] } ] } ] })";

class ConsoleGameFieldsTest : public ConsoleTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Scenes().LoadFromText(kLevel, "level.json"));
        console.SetEcho(nullptr);
        Run("frames 1");
    }
};

TEST_F(ConsoleGameFieldsTest, CountersAndEscapeFlagsReadAndChangeByPath) {
    EXPECT_EQ(
        Run("get /**/GameManager.GameManager.doorKeyCount"),
        (std::vector<std::string>{
            R"({"path":"/Systems/GameManager","component":"Tavrin::GameManager","field":"doorKeyCount","value":0})"}));
    Run("call /**/GameManager.GameManager.UpdateDoorKeyCount 2\n"
        "expect /**/GameManager.GameManager.doorKeyCount 2\n"
        "set /**/GameManager.GameManager.collectedNumberCount 3\n"
        "expect /Systems/GameManager.GameManager.collectedNumberCount 3\n"
        "expect /**/GameManager.GameManager.dayCount 1\n"
        "expect /**/GameManager.GameManager.gameFinished false\n"
        "expect /**/ExitDoor.ExitDoorSetup.generatorKeyCollected false\n"
        "set /**/ExitDoor.ExitDoorSetup.generatorKeyCollected true\n"
        "expect /Hall/ExitDoor.ExitDoorSetup.generatorKeyCollected true\n"
        "expect /**/ExitDoor.ExitDoorSetup.EscapeDoorOpen false");
    EXPECT_EQ(console.FailureCount(), 0);
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
    // A wrong argument leaves the counter as it was.
    Run("call /**/GameManager.GameManager.UpdateDoorKeyCount \"two\"\n"
        "expect /**/GameManager.GameManager.doorKeyCount 2");
    ASSERT_EQ(console.Errors().size(), 1u);
    EXPECT_EQ(console.FailureCount(), 0);
}

}  // namespace
}  // namespace consoletest
