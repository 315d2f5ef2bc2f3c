#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

// The JSON lines the program printed, in order.
std::vector<nlohmann::json> JsonLines(const std::string& output) {
    std::vector<nlohmann::json> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

// The real program finds the test room's door key by name, faces it (the script's expects need the
// level ray to name it, and to keep naming it a second later) and shakes the camera through `call`.
TEST(ConsoleProgramTest, FindFaceAndCallInTheTestRoom) {
    const auto run = testsupport::RunGameScript("tests/engine/console/face_the_key.gls");
    ASSERT_TRUE(run.exited) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = JsonLines(run.output);
    ASSERT_EQ(lines.size(), 7u) << run.output;
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"path":"/DoorKey","active":true})"));

    // From (-2.4, -4.2) the key at (-1.2, -2.93) is 43.4 degrees right of +z, a little below the eye.
    const auto& face = lines[1];
    EXPECT_EQ(face["face"], "/DoorKey");
    const float yaw = face["yaw"].get<float>();
    EXPECT_NEAR(yaw, std::atan2(1.2f, 1.27f) * 57.29578f, 0.05f);
    EXPECT_LT(face["pitch"].get<float>(), 0.0f);
    // The body carries the yaw and the look keeps it, a second after the turn.
    EXPECT_NEAR(lines[2]["value"][1].get<float>(), yaw, 0.01f);
    EXPECT_NEAR(lines[3]["value"][1].get<float>(), yaw, 0.01f);
    EXPECT_NEAR(lines[3]["value"][0].get<float>(), -face["pitch"].get<float>(), 0.01f);

    // The argument reaches the method: a shake of 0 leaves the camera still, one of 1 turns it.
    EXPECT_EQ(lines[4]["value"], nlohmann::json::parse("[0,0,0]"));
    EXPECT_EQ(lines[5]["value"], nlohmann::json::parse("[0,0,0]"));
    EXPECT_NE(lines[6]["value"], nlohmann::json::parse("[0,0,0]"));
}

}  // namespace
