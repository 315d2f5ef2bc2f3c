#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/EnvOverride.h"
#include "tests/support/GameProgram.h"

namespace {

namespace fs = std::filesystem;

// The real program from the splash, with its own data directory.
testsupport::ProgramRun RunFlow(const fs::path&, const std::string& script,
                                const std::string& scene = "Splash") {
    return testsupport::RunGameProgram("--headless --seconds 120 --scene " + scene + " --exec " +
                                       std::string(GLOAMWICK_SOURCE_DIR) + "/tests/game/flow/" + script + "");
}

class FlowScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("gloamwick_flow_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
    }
    void TearDown() override {
        m_DataDir.reset();
        fs::remove_all(m_Dir);
    }
    // Runs one script and asks for a clean run: exit 0 and no error in the log.
    void ExpectClean(const std::string& script, const std::string& scene = "Splash") {
        const auto run = RunFlow(m_Dir, script, scene);
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, 0) << script << "\n" << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << script << "\n" << run.output;
    }
    fs::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
};

// First start: the first-run layout, the privacy page, the menu, a sensitivity changed, the one-time
// loading text, the story into the level. The second start skips the privacy page and keeps the
// sensitivity.
TEST_F(FlowScriptTest, FirstStartShowsPrivacyOnceAndTheChainReachesTheLevel) {
    ExpectClean("first_start.gls");
    ExpectClean("second_start.gls");
}

// Claims a day later each, the coins add up, day 4 wraps to day 1; a second tap pays nothing.
TEST_F(FlowScriptTest, DailyRewardOpensWhenDueAndRunsAFourDayCycle) {
    ExpectClean("daily_reward.gls");
}

// A settings store that is not a database is moved aside; the game starts on the first-run layout.
TEST_F(FlowScriptTest, ASettingsFileThatIsNotADatabaseIsMovedAsideAndDefaultsUsed) {
    std::ofstream(m_Dir / "settings.sqlite3") << "this is not a database, only some text that got there";
    const auto run = RunFlow(m_Dir, "first_start.gls");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(m_Dir))
        if (e.path().filename().string().find("settings.sqlite3.") == 0) movedAside = true;
    EXPECT_TRUE(movedAside) << run.output;
}

// A loading screen sent to a scene that does not exist says so and goes back to the menu.
TEST_F(FlowScriptTest, LoadingAMissingSceneReturnsToTheMenu) {
    const auto run = RunFlow(m_Dir, "bad_scene.gls", "MainMenu");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("there is no scene \"NoSuchScene\""), std::string::npos) << run.output;
}

}  // namespace
