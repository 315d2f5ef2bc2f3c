#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

namespace {

std::string RunGame(const std::string& script) {
    const std::string cmd = std::string(GLOAMWICK_BUILD_DIR) + "/gloamwick --headless --seed 3 --exec " +
                            GLOAMWICK_SOURCE_DIR + "/tests/game/player_script/" + script + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    std::string output;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = ::pclose(p);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "\n(exit status " + std::to_string(status) + ")";
    return output;
}

// The real program, headless: two seconds of forward walking reach the walking speed, K kills, and
// the respawn five seconds later brings health back to 100.
TEST(WalkDieRespawnScriptTest, WalksDiesAndRespawnsWithFullHealth) {
    const std::string out = RunGame("walk_die_respawn.gls");
    ASSERT_EQ(out.find("exit status"), std::string::npos) << out;
    const std::regex velocity(R"re("field":"Velocity","value":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, velocity)) << out;
    const float x = std::stof(m[1]), z = std::stof(m[3]);
    EXPECT_GT(std::sqrt(x * x + z * z), 2.0f) << out;
    EXPECT_NE(out.find(R"("field":"Health","value":100)"), std::string::npos) << out;
}

}  // namespace
