/*
 * Follows the level's day counter from the opening on day 1, through deaths and rewarded videos,
 * to a won or lost game. The manager is driven either directly, where SetPlayerPosition stands for
 * a return after death, or by killing a real player and waiting for the respawn to call on the
 * manager. The test interface records each call as text, and the tests compare those records with
 * the manager's counters and the state of scene objects. The first four returns each add a day;
 * from the fifth on, a day has to be granted through the video offer.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/player/HealthEventData.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

TEST_F(LevelTest, TheLevelOpensOnDayOneWithoutTheStory) {
    Load();
    EXPECT_EQ(manager->dayCount, 1);
    // Comparing the whole list, not just its last entry, also proves that the day was announced
    // exactly once.
    EXPECT_EQ(ui->Calls("ShowDay"), std::vector<std::string>{"ShowDay Day 1"});
    EXPECT_EQ(ui->Calls("AttachToPlayer"), std::vector<std::string>{"AttachToPlayer Player"});
    EXPECT_EQ(ui->Calls("SkipIntroButton"), std::vector<std::string>{"SkipIntroButton false"});
    EXPECT_TRUE(Object("/Hud")->GetComponent<eng::Canvas>()->Enabled());
    EXPECT_TRUE(Object("/Joystick")->GetComponent<eng::Canvas>()->Enabled());
    EXPECT_TRUE(Object("/Hud/Main")->ActiveSelf());
    EXPECT_TRUE(Object("/Player/View")->GetComponent<eng::Camera>()->Enabled());
    for (const char* piece : {"/Story/Scene1", "/Story/Scene2", "/Story/Scene1Text", "/Story/Scene2Text"})
        EXPECT_FALSE(Object(piece)->ActiveSelf()) << piece;

    // Brackets the moment the day text goes away: still shown after 2.9 seconds, hidden by 3.1.
    Seconds(2.9f);
    EXPECT_EQ(ui->Calls("HideDay"), std::vector<std::string>{});
    Seconds(0.2f);
    EXPECT_EQ(ui->Calls("HideDay"), std::vector<std::string>{"HideDay"});
    Seconds(3);
    EXPECT_FALSE(Object("/Story/Scene1Text")->ActiveSelf()) << "the skipped story must not go on";
    EXPECT_EQ(manager->dayCount, 1);
}

TEST_F(LevelTest, FiveDaysThenEachDayCostsAVideoAndRefusingEndsTheGame) {
    Load();
    eng::GameObject* player = Object("/Player");
    for (int day = 2; day <= 5; ++day) {
        // Moves the player off the spawn point first, so the position check below proves that the
        // manager put it back.
        player->transform().SetPosition({1, 0, 1});
        manager->SetPlayerPosition();
        EXPECT_EQ(manager->dayCount, day);
        EXPECT_EQ(ui->calls.back(), "ShowDay Day " + std::to_string(day));
        EXPECT_EQ(player->transform().Position(), eng::Vector3(20, 0, 20)) << "back at the spawn point";
    }
    eng::LogCapture log;
    // The fifth return. The counter stays at 5 and the offer opens in place of a new day.
    manager->SetPlayerPosition();
    EXPECT_EQ(manager->dayCount, 5) << "the fifth death shows the offer, not day 6";
    EXPECT_EQ(ui->calls.back(), "AddDayPanel true");
    EXPECT_TRUE(log.Contains("Gameover, now show end screen"));

    manager->WatchVideoSuccess();
    EXPECT_EQ(manager->dayCount, 6);
    EXPECT_EQ(ui->Calls("AddDayPanel").back(), "AddDayPanel false");
    EXPECT_EQ(ui->Calls("ShowDay").back(), "ShowDay Day 6");
    // The first reward used up the offer, so a repeated success callback must not add day 7.
    manager->WatchVideoSuccess();
    EXPECT_EQ(manager->dayCount, 6) << "one video, one day";

    // Buying day 6 does not bring back the free days: the next death leads straight to the offer.
    manager->SetPlayerPosition();
    EXPECT_EQ(manager->dayCount, 6);
    EXPECT_EQ(ui->calls.back(), "AddDayPanel true") << "the offer again at every further death";

    // Turning the offer down ends the game: the game-over scene takes over from the player's
    // camera and the HUD.
    manager->CloseWatchVideo();
    EXPECT_TRUE(manager->gameFinished);
    EXPECT_EQ(ui->Calls("GameOverPanel"), std::vector<std::string>{"GameOverPanel true"});
    EXPECT_EQ(ui->Calls("AddDayPanel").back(), "AddDayPanel false");
    EXPECT_TRUE(Object("/Story/GameOverScene")->ActiveSelf());
    EXPECT_FALSE(Object("/Player/View")->GetComponent<eng::Camera>()->Enabled());
    EXPECT_FALSE(Object("/Hud")->GetComponent<eng::Canvas>()->Enabled());
    EXPECT_FALSE(Object("/Hud/Main")->ActiveSelf());

    // Game over is final: a later death offers nothing, a late reward grants nothing.
    const size_t calls = ui->calls.size();
    // The number of interface calls must stay the same as well, so neither a panel nor a day text
    // may appear after the end.
    manager->SetPlayerPosition();
    manager->WatchVideoSuccess();
    EXPECT_EQ(manager->dayCount, 6);
    EXPECT_EQ(ui->calls.size(), calls);
}

TEST_F(LevelTest, ARewardWithoutAnOfferGrantsNoDay) {
    Load();
    // No death came before this, so no offer is open and the reward has nothing to pay for.
    manager->WatchVideoSuccess();
    EXPECT_EQ(manager->dayCount, 1);
}

TEST_F(LevelTest, TheWinScreenShowsOnceAndEndsTheDays) {
    Load();
    manager->ShowGameWin();
    // The repeated call must change nothing; the single GameWinPanel record below shows that.
    manager->ShowGameWin();
    EXPECT_EQ(ui->Calls("GameWinPanel"), std::vector<std::string>{"GameWinPanel true"});
    EXPECT_TRUE(Object("/Story/Scene1")->ActiveSelf());
    EXPECT_FALSE(Object("/Player/View")->GetComponent<eng::Camera>()->Enabled());
    EXPECT_FALSE(Object("/Joystick")->GetComponent<eng::Canvas>()->Enabled());
    // A return after the win must neither advance the day nor open the offer. The one AddDayPanel
    // record closes the panel.
    manager->SetPlayerPosition();
    EXPECT_EQ(manager->dayCount, 1);
    EXPECT_EQ(ui->Calls("AddDayPanel"), std::vector<std::string>{"AddDayPanel false"});
}

// The player dies for real and comes back through the respawn, which hands placing to the manager.
std::string DyingPlayerScene() {
    // The floor is 1 unit thick and centred at -0.5, which puts its top at height 0, where the
    // player stands. It is 100 units wide, so both the place of death and the spawn point at (10,
    // 0, 10) lie on it.
    return R"({"name": "DeathRoom", "objects": [
  {"name": "Managers", "components": [{"type": "Tavrin::GameManager"}, {"type": "LevelTestInterface"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "eng::BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Player", "components": [{"type": "Tavrin::Player"}, {"type": "eng::AudioSource"},
      {"type": "Tavrin::PlayerVitals"}, {"type": "Tavrin::PlayerDeath", "m_Camera": {"ref": "/Player/Rig/Camera"}}],
   "children": [{"name": "Rig", "position": [0, 1.6, 0], "children": [{"name": "Camera"}]}]},
  {"name": "SpawnPoints", "position": [10, 0, 10], "components": [{"type": "Tavrin::PlayerSpawnPoints"}]}
]})";
}

TEST_F(LevelTest, EachDeathStartsTheNextDayAndTheFifthBringsTheOffer) {
    Load(DyingPlayerScene());
    auto* player = eng::FindFirst<Tavrin::Player>();
    ASSERT_NE(player, nullptr);
    for (int death = 1; death <= 5; ++death) {
        SCOPED_TRACE(death);
        player->transform().SetPosition({1, 0, 1});
        // Far more damage than needed, to make it deadly in one blow. Try must report success,
        // which also shows that the player was alive again after the previous round.
        ASSERT_TRUE(player->ChangeHealth.Try(Tavrin::HealthEventData(-1000, nullptr)));
        // The respawn falls between 4.5 and 5.5 seconds after the death. The day must not change
        // before it, so a counter raised at the moment of death would fail the next check.
        Seconds(4.5f);
        EXPECT_EQ(manager->dayCount, death) << "not before the respawn";
        Seconds(1);
        // Deaths 1 to 4 lead to days 2 to 5; the fifth leaves the counter at 5, since the offer
        // comes instead.
        EXPECT_EQ(manager->dayCount, death < 5 ? death + 1 : 5);
        EXPECT_EQ(player->transform().Position(), eng::Vector3(10, 0, 10));
        // Holds for the fifth death too: the player is revived and placed even while the offer is
        // waiting.
        EXPECT_GT(player->Health.Get(), 0);
    }
    EXPECT_EQ(ui->calls.back(), "AddDayPanel true");
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST_F(LevelTest, ASecondManagerRemovesItselfAndTheFirstRunsTheDays) {
    eng::LogCapture log;
    Load(R"({"name": "Two", "objects": [
      {"name": "First", "components": [{"type": "Tavrin::GameManager"}, {"type": "LevelTestInterface"}]},
      {"name": "Second", "components": [{"type": "Tavrin::GameManager"}]}]})");
    // The second manager's whole object is gone, not just its component.
    EXPECT_EQ(eng::GameObject::Find("Second"), nullptr);
    EXPECT_NE(Warnings(log).find("/Second: /First already runs the level"), std::string::npos)
        << Warnings(log);
    EXPECT_EQ(manager->gameObject().Name(), "First");
    // The shared instance must still point to the first manager, as the second must not take it
    // over or clear it on its way out.
    EXPECT_EQ(Tavrin::GameManager::_instance.get(), manager);
    // A single announcement shows that the second manager did not start a day of its own before it
    // went.
    EXPECT_EQ(ui->Calls("ShowDay"), std::vector<std::string>{"ShowDay Day 1"});
}

}  // namespace
}  // namespace level_test
