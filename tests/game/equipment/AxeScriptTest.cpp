#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

// The z of every crate position the script printed, in order.
std::vector<double> CrateZ(const std::string& output) {
    std::vector<double> zs;
    const std::string key = R"("path":"/Crate","component":"eng::Transform","field":"position","value":[)";
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
        const char* p = output.c_str() + at + key.size();
        char* end = nullptr;
        std::strtod(p, &end);        // x
        std::strtod(end + 1, &end);  // y
        zs.push_back(std::strtod(end + 1, nullptr));
    }
    return zs;
}

// The real program, headless: the axe picked up in the test room pushes the crate once its swing
// lands, not before; then the digits change between the axe and the pistol after each put-away time.
TEST(AxeScriptTest, TheAxeSwungAtTheCratePushesIt) {
    const auto run = testsupport::RunGameScript("tests/game/equipment/axe_and_crate.gls", "--verbose");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<double> z = CrateZ(run.output);
    ASSERT_EQ(z.size(), 3u) << run.output;
    EXPECT_NEAR(z[1], z[0], 1e-4) << "the swing has not landed 0.3 s after the press";
    EXPECT_GT(z[2], z[0] + 0.2) << "then the crate slides away from the player (north, +z)";
}

}  // namespace
