/*
 * Checks weapons by running a game script to its end and reading what it printed. Each test names
 * one script; RunScript runs it through the game program, picks the JSON answer lines out of the
 * output and files their values under "path.field" in the order they came. The tests then compare
 * the n-th answer of a key with the state expected at that point of the script, so script and test
 * must agree on the order and number of queries. Where a count is asserted first, a script that
 * stopped early fails there with its whole output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProgram.h"

namespace {

// The `get` answers of a script run, in order, for each "path.field".
struct Answers {
    // Repeated queries of one key append, so index 0 is the value at the first query and later
    // indexes follow script time.
    std::map<std::string, std::vector<nlohmann::json>> values;
    std::string output;

    // A missing key or index gives a shared JSON null, not an error. Comparing it with an expected
    // value just fails the check, but get<float>() or indexing on it throws, so assert Count or
    // is_array() before converting. The reference points into this Answers and lasts as long as it
    // does.
    const nlohmann::json& At(const std::string& pathAndField, size_t i) const {
        static const nlohmann::json none;
        auto it = values.find(pathAndField);
        return it != values.end() && i < it->second.size() ? it->second[i] : none;
    }
    size_t Count(const std::string& pathAndField) const {
        auto it = values.find(pathAndField);
        return it == values.end() ? 0 : it->second.size();
    }
};

// Uses EXPECT throughout because gtest's ASSERT macros need a void function. A failed run
// therefore still returns whatever answers it printed.
Answers RunScript(const std::string& script) {
    const auto run = testsupport::RunGameScript("tests/game/weapons/" + script);
    Answers a;
    a.output = run.output;
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a prefix test: a line that does not begin with {"path" is other
        // program output and is skipped.
        if (line.rfind("{\"path\"", 0) != 0) continue;
        // With exceptions off, a malformed line comes back as discarded and is passed over by the
        // next check.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("field")) continue;
        std::string path = j["path"].get<std::string>();
        // Held items sit under the rig; they are named by their own object.
        if (const auto at = path.rfind("/FP "); at != std::string::npos) path = path.substr(at + 1);
        // For example, a path ending in "/FP Pistol" has been cut to "FP Pistol", giving the key
        // "FP Pistol.MagazineCount" without a slash. Other objects keep their full path, as in
        // "/Player.Health".
        a.values[path + "." + j["field"].get<std::string>()].push_back(j["value"]);
    }
    return a;
}

// Both arguments must be arrays of three numbers; a null from At throws here.
float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    const float dx = a[0].get<float>() - b[0].get<float>(), dy = a[1].get<float>() - b[1].get<float>(),
                dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(WeaponScriptTest, APistolFiresOneRoundPerPressAndAReloadAddsOnlyTheSpareRounds) {
    const Answers a = RunScript("pistol_semi_and_reload.gls");
    const std::string count = "FP Pistol.MagazineCount";
    ASSERT_EQ(a.Count(count), 4u) << a.output;
    EXPECT_EQ(a.At(count, 0), 12);
    EXPECT_EQ(a.At(count, 1), 11) << "one press, one round";
    EXPECT_EQ(a.At(count, 2), 10) << "one more press, then a held trigger fires nothing more";
    // The count before the reload, 6, is not among the four samples, so the script has to fire the
    // magazine down from 10 between samples 2 and 3.
    EXPECT_EQ(a.At(count, 3), 11) << "6 in the magazine and 5 spare: the reload adds 5, not 6";
    EXPECT_EQ(a.At("/Player.Contents", 0),
              nlohmann::json::parse(R"(["Holster: Pistol", "Backpack:", "Ammo:"])"));
    EXPECT_EQ(a.At("/GunRange/WaterBarrel.Leaks", 0), 2) << "two shots, two leaks";
}

TEST(WeaponScriptTest, TheRifleFiresAtItsRateAndABurstWithOneRoundLeftFiresOnce) {
    const Answers a = RunScript("rifle_auto_and_burst.gls");
    const std::string count = "FP Rifle.MagazineCount";
    ASSERT_EQ(a.Count(count), 3u) << a.output;
    // 1.5 s between the two counts while the trigger is held, at 600 rounds a minute.
    const float perSecond = (a.At(count, 0).get<float>() - a.At(count, 1).get<float>()) / 1.5f;
    // 15 rounds in 1.5 s is exactly 10 a second. One round more or less at the edges of the
    // interval shifts the rate by 0.67, which the tolerance of 0.7 admits; two rounds shift it by
    // 1.33 and fail.
    EXPECT_NEAR(perSecond, 10.0f, 0.7f);
    EXPECT_EQ(a.At("FP Rifle.SelectedFireMode", 0), 4) << "full, then semi, then burst";
    EXPECT_EQ(a.At(count, 2), 0);
    const std::string health = "/GunRange/NearDummy.Health";
    ASSERT_EQ(a.Count(health), 2u) << a.output;
    const float dealt = a.At(health, 0).get<float>() - a.At(health, 1).get<float>();
    // One round of 20 at a few metres of a 200 m range: the rest of the burst had no rounds.
    EXPECT_GT(dealt, 19.5f);
    // A second hit would take the damage to nearly 40, so this upper bound is what shows that the
    // burst stopped after one round.
    EXPECT_LE(dealt, 20.0f);
}

TEST(WeaponScriptTest, AShotgunBlastBreaksTheCrate) {
    const Answers a = RunScript("shotgun_crate.gls");
    EXPECT_EQ(a.At("FP Shotgun.MagazineCount", 0), 5);
    // The broken crate is only there (active, moved out of the crate) once the crate is gone.
    EXPECT_EQ(a.Count("/GunRange/CrateBroken.position"), 1u) << a.output;
    // Its loot lies where it stood, on the floor.
    const auto& loot = a.At("/Shotgun Shells Pickup(Clone).position", 0);
    // Without the loot object At returns null, and the indexing below would throw instead of
    // failing with the output.
    ASSERT_TRUE(loot.is_array()) << a.output;
    EXPECT_NEAR(loot[0].get<float>(), 5.2f, 0.5f);
    EXPECT_NEAR(loot[2].get<float>(), 6.8f, 0.5f);
    EXPECT_LT(loot[1].get<float>(), 0.2f);
}

TEST(WeaponScriptTest, TheShotgunLoadsOneShellPerStepAndClosesAfterTheLast) {
    const Answers a = RunScript("shotgun_progressive_reload.gls");
    const std::string count = "FP Shotgun.MagazineCount";
    ASSERT_EQ(a.Count(count), 4u) << a.output;
    // Sampled after the start step and after each loading step.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(a.At(count, i), 3 + static_cast<int>(i)) << "sample " << i;
    EXPECT_EQ(a.At("/Player.Reload", 0), true) << "the closing step runs after the last shell";
    EXPECT_EQ(a.At("/Player.Reload", 1), false);
    EXPECT_EQ(a.At("/Player.Contents", 0),
              nlohmann::json::parse(R"(["Holster: Shotgun", "Backpack:", "Ammo: Shotgun Shells x 5"])"));
}

TEST(WeaponScriptTest, AGrenadeThrownAtAWallHurtsByTheSquareOfTheDistance) {
    const Answers a = RunScript("grenade_wall.gls");
    ASSERT_EQ(a.Count("/Thrown Grenade(Clone).position"), 1u) << "still lying there before its fuse ran out\n"
                                                              << a.output;
    EXPECT_LT(a.At("/Thrown Grenade(Clone).position", 0)[0].get<float>(), 7.45f) << "stopped by the wall";
    EXPECT_EQ(a.At("/Explosion.Exploded", 0), true) << a.output;
    const auto& blast = a.At("/Explosion.position", 0);
    ASSERT_TRUE(blast.is_array()) << a.output;
    for (const char* dummy : {"/GunRange/NearDummy", "/GunRange/FarDummy"}) {
        const std::string d(dummy);
        const float r = Distance(blast, a.At(d + ".position", 0));
        // Damage falls from 100 at the centre to 0 at 15 m with the square of the distance. At 7.5
        // m, 56.25 / 225 = 0.25, so the damage is 75 and 25 health is left; min() keeps the health
        // at 100 beyond 15 m.
        const float expected = 100 - 100 * (1 - std::min(1.0f, r * r / (15.0f * 15.0f)));
        EXPECT_NEAR(a.At(d + ".Health", 0).get<float>(), expected, 0.05f) << d << " at " << r << " m";
    }
    EXPECT_GT(a.At("/Player.Health", 0).get<float>(), 0) << "the thrower got out of the way";
}

TEST(WeaponScriptTest, FootstepsOnConcreteAndOnWoodPlayTheirOwnClips) {
    const Answers a = RunScript("footsteps.gls");
    const std::string surface = "/Surfaces.LastEffectSurface", clip = "/Surfaces.LastEffectClip";
    ASSERT_EQ(a.Count(clip), 2u) << a.output;
    EXPECT_EQ(a.At(surface, 0), "concrete");
    EXPECT_EQ(a.At(surface, 1), "wood");
    // Only the start of the clip name is compared, so whichever numbered or named variant was
    // played passes.
    EXPECT_EQ(a.At(clip, 0).get<std::string>().rfind("sounds/footstep_concrete_", 0), 0u) << a.At(clip, 0);
    EXPECT_EQ(a.At(clip, 1).get<std::string>().rfind("sounds/footstep_wood_", 0), 0u) << a.At(clip, 1);
}

TEST(WeaponScriptTest, ACrossbowBoltSticksInTheWallAndIsPickedUpAndShotAgain) {
    const Answers a = RunScript("crossbow_bolt.gls");
    const std::string count = "FP Crossbow.MagazineCount", bolt = "/GunRange/Crossbow Bolt(Clone)";
    ASSERT_EQ(a.Count(count), 3u) << a.output;
    EXPECT_EQ(a.At(count, 0), 1);
    EXPECT_EQ(a.At(count, 1), 0) << "the bolt left the rail";
    EXPECT_EQ(a.At(bolt + ".m_Done", 0), true) << a.output;
    // The range wall's face is at x = 7.45: the point is in it, the shaft outside, and it stays there.
    ASSERT_EQ(a.Count(bolt + ".position"), 2u) << a.output;
    const auto& stuck = a.At(bolt + ".position", 0);
    // Together with the next check this puts the bolt's position between x = 7.21 and 7.45: 0.24 m
    // further along, its point has passed the wall's face.
    EXPECT_GT(stuck[0].get<float>() + 0.24f, 7.45f) << "the point is in the wall";
    EXPECT_LT(stuck[0].get<float>(), 7.45f) << "the shaft is outside it";
    EXPECT_LT(Distance(stuck, a.At(bolt + ".position", 1)), 1e-4f) << "it does not fall out";
    EXPECT_EQ(a.At("/Player.Contents", 0),
              nlohmann::json::parse(R"(["Holster: Crossbow", "Backpack:", "Ammo:"])"));
    EXPECT_EQ(a.At("/Player.Contents", 1),
              nlohmann::json::parse(R"(["Holster: Crossbow", "Backpack:", "Ammo: Crossbow Bolts"])"))
        << "the stuck bolt is a pick-up again";
    EXPECT_EQ(a.At(count, 2), 1) << "and goes back on the rail";
    // The three Contents answers follow the bolt: in flight or stuck it is not carried, after the
    // pick-up it is listed as ammo, and once loaded it leaves the list again.
    EXPECT_EQ(a.At("/Player.Contents", 2),
              nlohmann::json::parse(R"(["Holster: Crossbow", "Backpack:", "Ammo:"])"));
}

}  // namespace
