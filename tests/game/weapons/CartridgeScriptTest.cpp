/*
 * Runs the game program with a script that fires the pistol and reloads it, then compares the
 * values the script asked for. The printed answers are sorted out by field, so the order is kept
 * within a field but not between fields.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

// The `get` answers of a run for one field, in order.
std::vector<nlohmann::json> Answers(const std::string& output, const std::string& field) {
    std::vector<nlohmann::json> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Other output is mixed in; only lines that begin like an answer are parsed.
        if (line.rfind("{\"path\"", 0) != 0) continue;
        // With false, a broken line gives a discarded value instead of throwing.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("field", "") == field) values.push_back(j["value"]);
    }
    return values;
}

TEST(CartridgeScriptTest, ThePistolsVisibleRoundsFollowItsMagazine) {
    const auto run = testsupport::RunGameScript("tests/game/weapons/pistol_cartridges.gls");
    ASSERT_TRUE(run.exited) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto cartridges = Answers(run.output, "Cartridges");
    const auto visible = Answers(run.output, "VisibleRounds");
    const auto magazine = Answers(run.output, "MagazineCount");
    // The sizes come first because the indexes below rely on them. The visible rounds have one
    // answer more, read before the shots, so visible[i + 1] belongs to magazine[i].
    ASSERT_EQ(cartridges.size(), 1u) << run.output;
    ASSERT_EQ(visible.size(), 3u) << run.output;
    ASSERT_EQ(magazine.size(), 2u) << run.output;
    EXPECT_EQ(cartridges[0], 12) << "one round at each of the twelve bullet bones";
    EXPECT_EQ(visible[0], 12);
    EXPECT_EQ(magazine[0], 10);
    EXPECT_EQ(visible[1], 10) << "each shot hides the round it fired";
    EXPECT_EQ(magazine[1], 12);
    EXPECT_EQ(visible[2], 12) << "the reload shows them again";
}

}  // namespace
