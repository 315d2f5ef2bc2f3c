/*
 * Loads small scenes from JSON text and checks two components in them: the daily reward tile and
 * the countdown that tells when a reward is due. Each test loads a scene through the fixture,
 * drives the component by a direct call or one engine step, then reads the labels and pictures it
 * changed. The countdown takes its due time from the settings store, so the tests write that
 * before refreshing. A small component on the timer's own object records the messages it sends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/CalendarClock.h"
#include "game/flow/DailyRewardSP.h"
#include "game/flow/SubTimer.h"
#include "tests/support/EnvOverride.h"

namespace rewardtest {

// Counts the "time has come" messages the countdown sends to its own object.
class GainCounter : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<GainCounter>& d) {
        // The countdown reaches this method by its name, so the string here must match the message
        // it sends.
        d.Method("GainSomethingByTime", &GainCounter::GainSomethingByTime);
    }
    void GainSomethingByTime() { ++gains; }
    int gains = 0;
};

}  // namespace rewardtest

// Registration lets the scene text below create the component by this name; kTimer spells it the
// same way.
ENG_REGISTER_TYPE(rewardtest::GainCounter, "rewardtest::GainCounter");

namespace {

using Tavrin::CalendarClock;
using Tavrin::DailyRewardSP;
using Tavrin::SubTimer;

// Combines a private settings folder with a live engine. The store is opened before the engine is
// made and closed after the engine is gone, so components have it for their whole life.
class RewardTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir =
            std::filesystem::temp_directory_path() / ("gloamwick_rewardtile_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        m_DataDir.emplace("GLOAMWICK_DATA_DIR", m_Dir.string());
        eng::Settings::Reopen();
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine.reset();
        eng::Settings::Close();
        m_DataDir.reset();
        std::filesystem::remove_all(m_Dir);
    }
    bool Load(const std::string& scene) {
        const bool ok = engine->Scenes().LoadFromText(scene, "rewards.json");
        // Cleared on each load, so a test that loads several scenes does not find a message from
        // an earlier one. The messages are gathered on success too.
        errors.clear();
        for (const auto& e : engine->Scenes().LastErrors()) errors += e + "\n";
        return ok;
    }
    // Gives null when no object has the name. The tests use the result unchecked, so a misspelt
    // name crashes instead of failing an expectation.
    template <class T>
    T* Get(const char* name) {
        eng::GameObject* o = eng::GameObject::Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::filesystem::path m_Dir;
    std::optional<testsupport::EnvOverride> m_DataDir;
    std::unique_ptr<eng::Engine> engine;
    std::string errors;
};

// A tile with a caption, an amount and two pictures (coins, a key), both hidden.
constexpr const char* kTile = R"({ "objects": [
  { "name": "Tile", "components": [ { "type": "Tavrin::DailyRewardSP",
      "dayTxt": { "ref": "./Day", "component": "eng::Text" },
      "volumeTxt": { "ref": "./Amount", "component": "eng::Text" },
      "imageType": [ { "ref": "./Coins", "component": "eng::Image" }, { "ref": "./Key", "component": "eng::Image" } ] } ],
    "children": [
      { "name": "Day", "components": [ { "type": "eng::Text", "text": "?" } ] },
      { "name": "Amount", "components": [ { "type": "eng::Text", "text": "?" } ] },
      { "name": "Coins", "active": false, "components": [ { "type": "eng::Image" } ] },
      { "name": "Key", "active": false, "components": [ { "type": "eng::Image" } ] } ] } ] })";

// The type is an index into the tile's imageType list: 0 shows the coins, 1 the key. Both 2 and -1
// fall outside the two pictures, so neither is shown and a message is logged.
TEST_F(RewardTileTest, ATileShowsItsDayAmountAndTheReward) {
    struct Case {
        int day;
        const char* volume;
        int type;
        const char* caption;
        bool coins, key;
        bool warned;
    } cases[] = {
        {1, "100", 0, "DAY 1", true, false, false},  {4, "the cellar", 1, "DAY 4", false, true, false},
        {2, "", 0, "DAY 2", true, false, false},     // no amount: the label is emptied
        {3, "300", 2, "DAY 3", false, false, true},  // no third picture: told, the texts still set
        {3, "300", -1, "DAY 3", false, false, true},
    };
    for (const Case& c : cases) {
        // Loaded again for each case so that both pictures start hidden; one shown by an earlier
        // case would spoil the check.
        ASSERT_TRUE(Load(kTile)) << errors;
        // Captures from here to the end of this pass, so a warning from one case is not credited
        // to the next.
        eng::LogCapture log;
        eng::GameObject* tile = eng::GameObject::Find("Tile");
        tile->GetComponent<DailyRewardSP>()->SetReward(c.day, c.volume, c.type);
        EXPECT_EQ(tile->FindPath("Day")->GetComponent<eng::Text>()->text, c.caption);
        EXPECT_EQ(tile->FindPath("Amount")->GetComponent<eng::Text>()->text, c.volume);
        EXPECT_EQ(tile->FindPath("Coins")->ActiveSelf(), c.coins) << c.caption << " " << c.type;
        EXPECT_EQ(tile->FindPath("Key")->ActiveSelf(), c.key) << c.caption << " " << c.type;
        EXPECT_EQ(log.Contains("no reward picture"), c.warned) << c.type;
    }
}

TEST_F(RewardTileTest, AnAuthoredTileShowsItsRewardWhenItStarts) {
    std::string scene = kTile;
    // Splices the extra fields into the tile's component. The three characters replaced are the
    // brace and bracket that close the component and its list, and the new text ends by closing
    // them again. The search text must match kTile's line break and indentation exactly; if it is
    // not found, replace throws.
    scene.replace(scene.find("} ],\n    \"children\""), 3,
                  R"(, "day": 4, "reward": { "prefValue": "totalmoney", "volume": 500, "currentNType": 1,
                       "rewardAction": "unlock" } } ])");
    ASSERT_TRUE(Load(scene)) << errors;
    auto* tile = Get<DailyRewardSP>("Tile");
    // The record gives the amount as the number 500, yet it is kept as text, like the words other
    // rewards use.
    EXPECT_EQ(tile->reward.volume, "500");
    EXPECT_EQ(tile->reward.rewardAction, Tavrin::TypeOfAction::unlock);
    // Nothing calls SetReward here: the step starts the component, which fills the labels from its
    // own record. The currentNType of 1 picks the key.
    engine->Step(0.02f);
    EXPECT_EQ(eng::GameObject::Find("Tile")->FindPath("Day")->GetComponent<eng::Text>()->text, "DAY 4");
    EXPECT_EQ(eng::GameObject::Find("Tile")->FindPath("Amount")->GetComponent<eng::Text>()->text, "500");
    EXPECT_TRUE(eng::GameObject::Find("Tile")->FindPath("Key")->ActiveSelf());

    // A copy keeps the record.
    eng::GameObject* copy = eng::Instantiate(*eng::GameObject::Find("Tile"));
    EXPECT_EQ(copy->GetComponent<DailyRewardSP>()->reward, tile->reward);
}

TEST_F(RewardTileTest, BadRewardRecordsAreReportedByField) {
    struct Case {
        const char* reward;
        const char* message;
    } cases[] = {
        {R"("100 coins")", "expected an object"},
        {R"({ "rewardAction": "sell" })", "expected one of give, unlock"},
        {R"({ "currentNType": "first" })", "currentNType"},
        {R"({ "amount": 3 })", "unknown member \"amount\""},
    };
    // Each record must make the load fail, with errors that give the object's path, the field and
    // what is wrong with it, so that an author can find the spot.
    for (const Case& c : cases) {
        const std::string scene = R"({ "objects": [ { "name": "Tile", "components": [
            { "type": "Tavrin::DailyRewardSP", "reward": )" +
                                  std::string(c.reward) + " } ] } ] }";
        EXPECT_FALSE(Load(scene)) << c.reward;
        EXPECT_NE(errors.find("/Tile"), std::string::npos) << errors;
        EXPECT_NE(errors.find("reward"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

// A countdown with every kind of label: two 3D texts, an interface text and a list of three labels.
constexpr const char* kTimer = R"({ "objects": [
  { "name": "Timer", "components": [
      { "type": "Tavrin::SubTimer", "prefString": "testReward", "dicKeyType": "left", "keys": ["left", "nothing"],
        "text": "Next in {0}{1}", "emptyText": "!", "updateDelay": 0,
        "timeText": [ { "ref": "/World/SignA", "component": "eng::TextMesh" },
                      { "ref": "/World/SignB", "component": "eng::TextMesh" } ],
        "timeTextUI": { "ref": "/Ui/Label", "component": "eng::Text" },
        "timeTextMesh": [ { "ref": "/Ui/First", "component": "eng::Text" },
                          { "ref": "/Ui/Second", "component": "eng::Text" },
                          { "ref": "/Ui/Third", "component": "eng::Text" } ] },
      { "type": "rewardtest::GainCounter" } ] },
  { "name": "World", "children": [
      { "name": "SignA", "components": [ { "type": "eng::TextMesh", "text": "-" } ] },
      { "name": "SignB", "components": [ { "type": "eng::TextMesh", "text": "-" } ] } ] },
  { "name": "Ui", "children": [
      { "name": "Label", "components": [ { "type": "eng::Text" } ] },
      { "name": "First", "components": [ { "type": "eng::Text" } ] },
      { "name": "Second", "components": [ { "type": "eng::Text" } ] },
      { "name": "Third", "components": [ { "type": "eng::Text" } ] } ] } ] })";

TEST_F(RewardTileTest, EveryLabelOfTheCountdownShowsTheSameText) {
    // Due in 1 h 5 min 7 s. With the hour left out, the word is 05:07, and the pattern "Next in
    // {0}{1}" becomes "Next in 05:07!": the key "left" fills the first place and the unknown key
    // gives the "!".
    eng::Settings::SetString("testReward", CalendarClock::NowPlus(1, 5, 7));
    ASSERT_TRUE(Load(kTimer)) << errors;
    Get<SubTimer>("Timer")->Refresh();
    eng::GameObject* world = eng::GameObject::Find("World");
    eng::GameObject* ui = eng::GameObject::Find("Ui");
    // An unknown word reads as the empty text; whole hours are not shown.
    const std::string expected = "Next in 05:0";
    for (const char* sign : {"SignA", "SignB"}) {
        const std::string shown = world->FindPath(sign)->GetComponent<eng::TextMesh>()->text;
        EXPECT_EQ(shown.substr(0, expected.size()), expected) << sign << ": " << shown;
        EXPECT_EQ(shown.back(), '!') << sign;
    }
    const std::string first = ui->FindPath("First")->GetComponent<eng::Text>()->text;
    // The other labels are compared with this one in full, so the digit left open above still has
    // to agree among them.
    EXPECT_EQ(first.substr(0, expected.size()), expected);
    for (const char* label : {"Label", "Second", "Third"})
        EXPECT_EQ(ui->FindPath(label)->GetComponent<eng::Text>()->text, first) << label;
    // The time is still ahead, so no gain may be reported yet.
    EXPECT_EQ(Get<rewardtest::GainCounter>("Timer")->gains, 0);
}

TEST_F(RewardTileTest, AnExpiredCountdownThatContinuesRestartsAndStillReportsTheGain) {
    // A negative offset puts the due time five seconds in the past, so the first refresh finds it
    // expired.
    eng::Settings::SetString("testReward", CalendarClock::NowPlus(0, 0, -5));
    ASSERT_TRUE(Load(kTimer)) << errors;
    auto* timer = Get<SubTimer>("Timer");
    // Set before the refresh, which is where they take effect: an expired countdown starts again
    // with 2 hours to go.
    timer->shouldContinuToNextTime = true;
    timer->hoursToGo = 2;
    timer->minuteToGo = 0;
    timer->Refresh();
    EXPECT_EQ(Get<rewardtest::GainCounter>("Timer")->gains, 1);
    // With the time up, both places in the pattern take the empty text, hence two exclamation
    // marks. The labels show this although the new countdown is already set, as the next check of
    // about 7200 s proves.
    EXPECT_EQ(eng::GameObject::Find("Ui")->FindPath("Third")->GetComponent<eng::Text>()->text, "Next in !!");
    EXPECT_NEAR(timer->SecondsLeft(), 2 * 3600, 5);
    // The due time now lies two hours ahead, so a second refresh must not report the same gain
    // again.
    timer->Refresh();
    EXPECT_EQ(Get<rewardtest::GainCounter>("Timer")->gains, 1);  // not due again
}

}  // namespace
