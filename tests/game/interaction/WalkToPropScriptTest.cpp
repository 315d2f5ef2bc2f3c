#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// The console script walks the player of the test room up to the door key; the real program runs it
// headless and must show the key's prompt in the log and read it back.
TEST(WalkToPropScriptTest, TheDoorKeyInTheTestRoomShowsItsPrompt) {
    const std::string cmd = std::string(GLOAMWICK_BUILD_DIR) + "/gloamwick --headless --verbose --exec " +
                            GLOAMWICK_SOURCE_DIR + "/tests/game/interaction/walk_to_prop.gls 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[info] Interaction prompt: \"Door Key\""), std::string::npos) << output;
    EXPECT_NE(output.find(R"("field":"LastPrompt","value":"Door Key")"), std::string::npos) << output;
    EXPECT_NE(output.find(R"("field":"LastArmedItemName","value":"DoorKey")"), std::string::npos) << output;
}

// The same through a pick-up: walking up to the shelf shows the pistol's prompt, the interact key puts
// it in the holster and the message comes back through the console.
TEST(WalkToPropScriptTest, ThePistolOnTheShelfEndsUpInTheHolster) {
    const std::string cmd = std::string(GLOAMWICK_BUILD_DIR) + "/gloamwick --headless --verbose --exec " +
                            GLOAMWICK_SOURCE_DIR + "/tests/game/interaction/pick_up_pistol.gls 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[info] Interaction prompt: \"Pick up PISTOL\""), std::string::npos) << output;
    EXPECT_NE(output.find(R"("field":"Contents","value":["Holster: Pistol","Backpack:","Ammo:"])"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(R"({"variable":"message","value":"Picked up <color=#F99921>Pistol</color>"})"),
              std::string::npos)
        << output;
}

}  // namespace
