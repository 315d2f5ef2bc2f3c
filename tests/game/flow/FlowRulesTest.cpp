/*
 * Checks the rules behind the menu flow as plain calls, without an engine or a scene: countdown
 * words, due times as text, loading progress, the reward day, first-run settings and the quality
 * preset. The first tests use static functions alone. Those built on FlowStoreTest read and write
 * the global settings store, which the fixture points at a temporary folder of its own, so each
 * starts from an empty store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/platform/Settings.h"
#include "game/flow/CalendarClock.h"
#include "game/flow/DailyReward.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingNew.h"
#include "game/flow/PrefSetUpManager.h"
#include "game/flow/SubTimer.h"
#include "game/menu/GameSettings.h"
#include "tests/support/EnvOverride.h"

namespace {

using Tavrin::CalendarClock;

TEST(FlowRulesTest, CountdownWordShowsDaysOrMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* word;
    } cases[] = {
        {3600 + 5 * 60 + 7, "05:07"},  // hours are not shown
        {2 * 86400 + 30, "2 Days"},   {86400, "1 Days"}, {86399.9, "59:59"}, {59.5, "00:59"}, {0.2, "00:00"},
    };
    // Fractions are cut off, not rounded: 86399.9 s is still under a day and gives 59:59, while
    // 86400 s switches to the day form.
    for (const auto& c : cases) EXPECT_EQ(Tavrin::SubTimer::RemainingWord(c.seconds), c.word) << c.seconds;
}

TEST(FlowRulesTest, DueTimesReadBackAndBadTextIsRefused) {
    const auto now = CalendarClock::Now();
    const std::string text = CalendarClock::ToText(now);
    const auto back = CalendarClock::Parse(text);
    ASSERT_TRUE(back);
    // Up to a second may be lost, since the text form carries whole seconds.
    EXPECT_LT(std::chrono::abs(*back - now), std::chrono::seconds(1));
    for (const char* bad : {"", "12/25/2026 8:00:00 AM", "2026-13-01 00:00:00", "2026-12-25 24:00:00",
                            "2026-12-25 08:00:00x", "yesterday"})
        EXPECT_FALSE(CalendarClock::Parse(bad)) << bad;
    CalendarClock::SetOffsetHours(24);
    const auto later = CalendarClock::Parse(CalendarClock::NowPlus(0));
    // The offset is shared by the whole process, so it goes back to zero before the assertion that
    // could leave the test early; later tests read the same clock.
    CalendarClock::SetOffsetHours(0);
    ASSERT_TRUE(later);
    // The first time was taken without the offset, so the gap is the 24 hours, 86400 s, with 2 s
    // of slack for the run itself.
    EXPECT_NEAR(std::chrono::duration<double>(*later - now).count(), 86400, 2);
}

TEST(FlowRulesTest, LoadingBarAndPercentFollowTheProgress) {
    struct Case {
        float progress, fill;
        const char* text;
    } cases[] = {
        {0, 0, "0%"}, {0.4f, 0.46f, "45%"}, {0.9f, 1, "100%"}, {1, 1, "100%"},  // never above 100
    };
    // Bar and text are checked separately because they need not agree to the digit: at 0.4 the bar
    // is 0.46 full and the text says 45%.
    for (const auto& c : cases) {
        EXPECT_NEAR(Tavrin::Loading::BarFill(c.progress), c.fill, 1e-5) << c.progress;
        EXPECT_EQ(Tavrin::Loading::PercentText(c.progress), c.text) << c.progress;
    }
    // The other loader's slider is full at the engine's 0.9 hold.
    for (auto [progress, value] : {std::pair{0.f, 0.f}, {0.45f, 0.5f}, {0.9f, 1.f}, {1.f, 1.f}})
        EXPECT_NEAR(Tavrin::LoadingNew::SliderValue(progress), value, 1e-5) << progress;
    EXPECT_EQ(Tavrin::Loading::Target(""), "MainMenu");
    EXPECT_EQ(Tavrin::Loading::Target("Menu"), "MainMenu");
    EXPECT_EQ(Tavrin::Loading::Target("InGame_Gloamwick2"), "InGame_Gloamwick2");
}

// The folder variable must be set before the store is reopened, and the store closed before the
// variable is restored and the folder deleted. The process id in the name keeps test programs
// running side by side apart.
class FlowStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir =
            std::filesystem::temp_directory_path() / ("gloamwick_flowstore_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
        eng::Settings::Reopen();
    }
    void TearDown() override {
        eng::Settings::Close();
        m_DataDir.reset();
        std::filesystem::remove_all(m_Dir);
    }
    std::filesystem::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
};

TEST_F(FlowStoreTest, DayCycleRunsOneToFourAndAnythingElseIsDayOne) {
    EXPECT_EQ(Tavrin::DailyReward::GetDay(), 1);
    // The 5 comes right after a stored 4, so reading 1 shows that a bad day resets the cycle
    // instead of leaving the old day in place.
    struct Case {
        int set, stored;
    } cases[] = {{2, 2}, {4, 4}, {5, 1}, {0, 1}, {-3, 1}, {3, 3}};
    for (const auto& c : cases) {
        Tavrin::DailyReward::SetDay(c.set);
        EXPECT_EQ(Tavrin::DailyReward::GetDay(), c.stored) << c.set;
    }
}

TEST_F(FlowStoreTest, FirstRunLayoutIsWrittenOnce) {
    Tavrin::PrefSetUpManager::SetUpFirstRun();
    EXPECT_EQ(eng::Settings::GetInt("FirstTime"), 1);
    EXPECT_EQ(eng::Settings::GetInt("CurrentLive"), 5);
    EXPECT_EQ(eng::Settings::GetString("Music"), "On");
    const auto offer = CalendarClock::Parse(eng::Settings::GetString("VipSession"));
    ASSERT_TRUE(offer);
    // The offer is due 38 hours after the first run, 136800 s, give or take 2 s.
    EXPECT_NEAR(std::chrono::duration<double>(*offer - CalendarClock::Now()).count(), 38 * 3600, 2);
    // A second run changes nothing, even what the player changed since.
    eng::Settings::SetInt("CurrentLive", 2);
    eng::Settings::SetString("DailyReward", "2030-01-01 00:00:00");
    Tavrin::PrefSetUpManager::SetUpFirstRun();
    EXPECT_EQ(eng::Settings::GetInt("CurrentLive"), 2);
    EXPECT_EQ(eng::Settings::GetString("DailyReward"), "2030-01-01 00:00:00");
}

}  // namespace

namespace {

// The menu's quality is the number the renderer reads under the same key.
TEST_F(FlowStoreTest, TheMenusQualityIsTheRenderersQuality) {
    EXPECT_EQ(Tavrin::GameSettings::Quality(), "high");
    const struct {
        const char* preset;
        int stored;
    } cases[] = {{"low", 0}, {"medium", 1}, {"high", 2}};
    for (const auto& c : cases) {
        Tavrin::GameSettings::SetQuality(c.preset);
        // The fallback of -1 matches no preset, so a value that was never written fails here
        // instead of passing as "low".
        EXPECT_EQ(eng::Settings::GetInt("quality", -1), c.stored) << c.preset;
        EXPECT_EQ(Tavrin::GameSettings::Quality(), c.preset);
    }
    // Relies on the loop above ending with "high", whose stored number 2 must survive.
    Tavrin::GameSettings::SetQuality("ultra");
    EXPECT_EQ(eng::Settings::GetInt("quality", -1), 2) << "an unknown preset changes nothing";
    // Written past SetQuality, so this checks the reading side: a number outside 0 to 2 reads as
    // "high".
    eng::Settings::SetInt("quality", 7);
    EXPECT_EQ(Tavrin::GameSettings::Quality(), "high");
}

}  // namespace
