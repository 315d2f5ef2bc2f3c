#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/save/SaveFile.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/GameProgram.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

testsupport::ProgramRun RunSaveScript(const std::string& script, const std::string& flags = "") {
    return testsupport::RunGameScript("tests/game/save/" + script, flags);
}

// One data directory for the suite: the mid-puzzle run is played once, its save kept aside.
class SaveResumeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = fs::temp_directory_path() / ("gloamwick_save_" + std::to_string(::getpid()));
        fs::remove_all(s_Dir);
        fs::create_directories(s_Dir);
        if (const char* before = std::getenv("GLOAMWICK_DATA_DIR")) s_DataDirBefore = before;
        ::setenv("GLOAMWICK_DATA_DIR", s_Dir.c_str(), 1);
        s_Play = RunSaveScript("mid_puzzle.gls", "--seconds 200");
        if (fs::exists(s_Dir / "level.save")) s_Save = ReadAll(s_Dir / "level.save");
    }
    static void TearDownTestSuite() {
        // The program's own data directory again, so that later tests keep off the user's.
        if (s_DataDirBefore.empty())
            ::unsetenv("GLOAMWICK_DATA_DIR");
        else
            ::setenv("GLOAMWICK_DATA_DIR", s_DataDirBefore.c_str(), 1);
        fs::remove_all(s_Dir);
    }
    void SetUp() override {
        ASSERT_TRUE(s_Play.exited && s_Play.exitCode == 0) << s_Play.output;
        ASSERT_FALSE(s_Save.empty()) << "quitting left no save\n" << s_Play.output;
    }
    static void PutSave(const std::string& text) {
        std::ofstream(s_Dir / "level.save", std::ios::binary) << text;
    }

    static inline fs::path s_Dir;
    static inline std::string s_DataDirBefore;
    static inline testsupport::ProgramRun s_Play;
    static inline std::string s_Save;
};

// Two doors open, two digits and the keys taken, 60 health, day 2, ammunition picked up: quit, start
// again, continue, and every one of those is back.
TEST_F(SaveResumeTest, TheMiddleOfThePuzzleIsThereAfterQuitAndContinue) {
    PutSave(s_Save);
    const auto run = RunSaveScript("resume.gls");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(R"({"inventory":"Ammo: Pistol Ammo x 12, Rifle Ammo x 30"})"),
              std::string::npos)
        << run.output;
    // The view: the same angles as when the game quit.
    auto look = [](const std::string& out) {
        const std::string key = R"("field":"LookAngles","value":)";
        const auto at = out.find(key);
        return at == std::string::npos ? std::string("(none)")
                                       : out.substr(at + key.size(), out.find('}', at) - at - key.size());
    };
    EXPECT_NE(look(s_Play.output), "(none)") << s_Play.output;
    EXPECT_EQ(look(run.output), look(s_Play.output));
    // The HUD's digits are the collected ones of the saved run.
    auto value = [](const std::string& out, const std::string& field) {
        const std::string key = "\"field\":\"" + field + "\",\"value\":";
        const auto at = out.find(key);
        if (at == std::string::npos) return std::string("(none)");
        std::string v = out.substr(at + key.size(), out.find('}', at) - at - key.size());
        if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
        return v;
    };
    EXPECT_NE(value(s_Play.output, "firstNumber"), "(none)") << s_Play.output;
    EXPECT_NE(
        run.output.find(
            R"({"path":"/Interface/Hud/Counters/Digits/First","component":"eng::Text","field":"text","value":")" +
            value(s_Play.output, "firstNumber") + "\"}"),
        std::string::npos)
        << run.output;
    // The guns the player took stay off the tables; the one left there is still shown.
    for (const char* line : {R"x({"path":"/Weapons/Pistol Pickup(Clone)","active":false})x",
                             R"x({"path":"/Weapons/Rifle Pickup(Clone)","active":false})x",
                             R"x({"path":"/Weapons/Shotgun Pickup(Clone)","active":true})x"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // Quitting the resumed run saves it again: all of it as it was saved, but for the player, whom
    // the script walked about, and the hands, which it gave the rifle.
    {
        const auto before = nlohmann::json::parse(s_Save);
        const auto after = nlohmann::json::parse(ReadAll(s_Dir / "level.save"), nullptr, false);
        ASSERT_TRUE(after.is_object());
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.key() != "player" && it.key() != "held")
                EXPECT_EQ(after.value(it.key(), nlohmann::json()), *it) << it.key();
    }
    // Health regenerates a little in the frames before the check.
    const std::string key = R"("field":"Health","value":)";
    const auto at = run.output.find(key);
    ASSERT_NE(at, std::string::npos) << run.output;
    const float health = std::stof(run.output.substr(at + key.size()));
    EXPECT_GE(health, 60.f);
    EXPECT_LT(health, 61.f);
}

// Saves that must not be applied: the level starts fresh, the reason is logged, nothing crashes.
TEST_F(SaveResumeTest, OlderDamagedOrForeignSavesAreRefusedWhole) {
    auto edited = [](const std::function<void(nlohmann::json&)>& edit) {
        auto j = nlohmann::json::parse(s_Save);
        edit(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut in half", s_Save.substr(0, s_Save.size() / 2), "damaged"},
        {"older format", edited([](auto& j) { j["format"] = 0; }), "another version"},
        {"unknown item", edited([](auto& j) {
             for (auto& c : j["inventory"])
                 for (auto& s : c["slots"])
                     if (s.is_object()) s["item"] = "Golden Crowbar";
         }),
         "Golden Crowbar"},
        {"missing prop", edited([](auto& j) { j["gone"].push_back("/Bedroom/NoSuchThing"); }), "NoSuchThing"},
        {"wrong kind", edited([](auto& j) { j["fields"]["Tavrin::GameManager"][0]["dayCount"] = "two"; }),
         "dayCount"},
        {"unknown property", edited([](auto& j) {
             j["inventory"][0]["slots"][0]["properties"]["Silencer"] = nlohmann::json::array({1, 1});
         }),
         "no property Silencer"},
        {"property not a number", edited([](auto& j) {
             j["inventory"][0]["slots"][0]["properties"]["Ammo"] = nlohmann::json::array({"full", 30});
         }),
         "expected two numbers"},
        {"held slot empty", edited([](auto& j) { j["held"]["slot"] = 5; }),
         "held item is not in the inventory"},
        {"weapon layout unknown", edited([](auto& j) { j["weapons"][0]["start"] = 7; }),
         "no weapon layout 7"},
        {"dropped item damaged", edited([](auto& j) {
             j["dropped"].push_back({{"item", j["inventory"][0]["slots"][0]},
                                     {"position", {1, "up", 2}},
                                     {"rotation", {0, 0, 0}}});
         }),
         "dropped item"},
        {"opened prop missing", edited([](auto& j) {
             j["opened"].push_back({{"path", "/Office/NoSuchChest"}, {"layers", {0}}});
         }),
         "NoSuchChest"},
        {"drawers missing", edited([](auto& j) { j["drawers"] = nlohmann::json::array(); }),
         "chests of drawers"},
    };
    for (const auto& c : cases) {
        PutSave(c.text);
        const auto run = RunSaveScript("resume_refused.gls");
        ASSERT_TRUE(run.exited) << c.name << "\n" << run.output;
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find("the saved run was refused"), std::string::npos) << c.name << "\n"
                                                                                   << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.name << "\n" << run.output;
    }
}

// A gun dropped with rounds spent lies where it fell after quit and continue (the table it came from
// stays bare), and picked up again it holds those rounds.
TEST_F(SaveResumeTest, ADroppedGunLiesWhereItFellWithItsRounds) {
    const auto dropped = RunSaveScript("drop_and_quit.gls", "--seconds 60");
    ASSERT_TRUE(dropped.exited) << dropped.output;
    ASSERT_EQ(dropped.exitCode, 0) << dropped.output;
    EXPECT_EQ(dropped.output.find("[error]"), std::string::npos) << dropped.output;
    const auto run = RunSaveScript("resume_dropped.gls", "--seconds 60");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    auto place = [](const std::string& out) {
        const std::string key =
            R"x({"path":"/Pistol Pickup(Clone)","component":"eng::Transform","field":"position","value":)x";
        const auto at = out.find(key);
        if (at == std::string::npos) return nlohmann::json();
        return nlohmann::json::parse(out.substr(at + key.size(), out.find(']', at) + 1 - at - key.size()));
    };
    const auto before = place(dropped.output), after = place(run.output);
    ASSERT_TRUE(before.is_array()) << dropped.output;
    ASSERT_TRUE(after.is_array()) << run.output;
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(after[i].get<float>(), before[i].get<float>(), 0.02f) << i;
    EXPECT_NE(run.output.find(R"x({"path":"/Weapons/Pistol Pickup(Clone)","active":false})x"),
              std::string::npos)
        << run.output;
}

// The escape door's steps come back as the player left them, not only as flags: the generator's
// switch turned and its barrier down, its door open, the lock and the plank knocked off.
TEST_F(SaveResumeTest, TheGeneratorAndTheEscapeDoorsFasteningsComeBackAsLeft) {
    auto j = nlohmann::json::parse(s_Save);
    auto& escape = j["fields"]["ExitDoorSetup"][0];
    escape["generatedSwitchedOff"] = true;
    escape["axeCollected"] = true;
    escape["keyUsed"] = true;
    escape["axeUsed"] = true;
    j["generatorDoor"] = true;
    PutSave(j.dump());
    const auto run = RunSaveScript("resume_escape.gls");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    for (const char* line :
         {R"({"path":"/Hall/electricity","active":false)", R"({"path":"/Hall/lockObj","active":true})",
          R"({"path":"/Hall/axeCollected","active":true})"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// A test that runs the level without naming a data directory leaves nothing in the user's: the run
// gets a temporary one, and the user's (here a stand-in home) stays without a save or settings.
TEST(GameProgramTest, ARunWithoutADataDirectoryLeavesTheUsersDataAlone) {
    const fs::path home = fs::temp_directory_path() / ("gloamwick_home_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "data");
    {
        testsupport::EnvOverride data("GLOAMWICK_DATA_DIR", std::nullopt),
            xdg("XDG_DATA_HOME", (home / "data").string()), user("HOME", home.string());
        const auto run = RunSaveScript("level_and_quit.gls");
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(R"("field":"ResumeResult","value":"fresh")"), std::string::npos)
            << run.output;
    }
    EXPECT_FALSE(fs::exists(home / "data" / "gloamwick" / "level.save"));
    EXPECT_FALSE(fs::exists(home / "data" / "gloamwick" / "settings.sqlite3"));
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "gloamwick"));
    fs::remove_all(home);
}

// A writer killed at any moment of a save leaves the old save or the new one, whole.
TEST(SaveFileTest, AKillDuringASaveLeavesTheOldOrTheNewFile) {
    const fs::path dir = fs::temp_directory_path() / ("gloamwick_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "level.save";
    // Two versions big enough that a write takes a while.
    auto version = [](int v) {
        nlohmann::json j{
            {"format", 1}, {"version", v}, {"pad", std::string(300000, static_cast<char>('a' + v))}};
        return j.dump();
    };
    const std::string a = version(0), b = version(1);
    ASSERT_TRUE(Tavrin::SaveFile::Write(file, a));
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) Tavrin::SaveFile::Write(file, i % 2 ? a : b);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto text = Tavrin::SaveFile::Read(file);
        ASSERT_TRUE(text) << "round " << round;
        ASSERT_TRUE(*text == a || *text == b)
            << "round " << round << ": a save of " << text->size() << " bytes";
    }
    fs::remove_all(dir);
}

}  // namespace
