/*
 * Kills a player or a creature in a small scene and steps the engine until the respawn or removal
 * that follows. The scene text is assembled with switches for extra disabled objects, for
 * restarting the level and for the game manager, so each test varies one condition. The fixture
 * loads it, keeps pointers to the player's components and counts death and respawn messages. Most
 * checks compare the state just before and just after a delay of about five seconds, while
 * captured log text shows which fallback was taken.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/JAdController.h"
#include "game/core/Player.h"
#include "game/flow/GameManager.h"
#include "game/player/EntityDeathHandler.h"
#include "game/player/EntityVitals.h"
#include "game/player/HealthEventData.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerInput_PC.h"
#include "game/player/PlayerSpawnPoints.h"
#include "game/player/PlayerVitals.h"

namespace Tavrin {
namespace {

// Fixed step of 0.02 s, so one simulated second is 50 frames.
constexpr float kFrame = 1.0f / 50.0f;

// A player whose death lists name its arms, its input, its body collider and one missing entry;
// three spawn points one metre above a floor.
std::string DeathScene(const std::string& extraObjectsToDisable = "", bool restart = false,
                       bool manager = true) {
    // The extra entries are pasted straight after the first list element, so a non-empty argument
    // has to begin with a comma. The optional manager object brings its own trailing comma, which
    // keeps the JSON valid with or without it.
    return R"({"name": "DeathRoom", "objects": [
  { "name": "Floor", "position": [0, -0.5, 0],
    "components": [ { "type": "eng::BoxCollider", "size": [100, 1, 100] } ] },
  { "name": "Player", "position": [0, 0, 0],
    "components": [
      { "type": "Tavrin::Player" },
      { "type": "eng::AudioSource" },
      { "type": "Tavrin::PlayerVitals" },
      { "type": "Tavrin::PlayerInput_PC" },
      { "type": "Tavrin::PlayerDeath",
        "m_Camera": { "ref": "/Player/Rig/Camera" },
        "m_ObjectsToDisable": [ { "ref": "/Player/Arms" } )" +
           extraObjectsToDisable + R"( ],
        "m_BehavioursToDisable": [ { "ref": "/Player", "component": "Tavrin::PlayerInput_PC" }, null ],
        "m_CollidersToDisable": [ { "ref": "/Player/Body", "component": "eng::CapsuleCollider" } ],
        "m_HeadCollider": { "ref": "/Player/Head", "component": "eng::SphereCollider" },
        "m_HeadRigidbody": { "ref": "/Player/Head", "component": "eng::RigidBody" },
        "m_RestartSceneOnRespawn": )" +
           (restart ? "true" : "false") + R"( } ],
    "children": [
      { "name": "Rig", "position": [0, 1.6, 0],
        "children": [ { "name": "Camera", "position": [0, 0.1, 0.05] } ] },
      { "name": "Arms" },
      { "name": "Body", "components": [ { "type": "eng::CapsuleCollider", "radius": 0.3, "height": 1.8 } ] },
      { "name": "Head", "position": [0, 1.7, 0.1],
        "components": [ { "type": "eng::SphereCollider", "radius": 0.15, "isTrigger": true },
                        { "type": "eng::RigidBody", "isKinematic": true } ] } ] },
  )" +
           std::string(
               manager ? R"({ "name": "GameManager", "components": [ { "type": "Tavrin::GameManager" } ] },)"
                       : "") +
           R"(
  { "name": "SpawnPoints", "position": [10, 1, 10],
    "components": [ { "type": "Tavrin::PlayerSpawnPoints", "m_GroundLayerMask": 1 } ],
    "children": [ { "name": "West", "position": [-2, 0, 0] }, { "name": "East", "position": [2, 0, 0] },
                  { "name": "Closed", "position": [0, 0, 5], "active": false } ] }
]})";
}

// Holds plain pointers into the loaded scene. They go stale when the level is reloaded or the
// player is destroyed, after which a test has to look the objects up again.
class DeathTest : public ::testing::Test {
protected:
    // The loader's errors are joined into the assertion message, so a mistake in the scene text
    // shows its cause. Listeners are bound before the first frame runs, so a message sent in that
    // frame is counted too.
    void Load(const std::string& text) {
        const bool ok = engine.Scenes().LoadFromText(text, "death-room.json");
        std::string errors;
        for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
        ASSERT_TRUE(ok) << errors;
        Bind();
        Frames(1);
    }
    // Separate from Load so that a test which loads its level from a file can attach the same
    // pointers and counters. The listeners sit on this particular player, and a player from a
    // reloaded level does not feed them.
    void Bind() {
        root = eng::GameObject::Find("Player");
        player = root->GetComponent<Player>();
        death = root->GetComponent<PlayerDeath>();
        input = root->GetComponent<PlayerInput_PC>();
        player->Death.AddListener(Message<>::Callback::Keyed(this, [this] { ++deaths; }));
        player->Respawn.AddListener(Message<>::Callback::Keyed(this, [this] { ++respawns; }));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, as the cast alone would drop a whole frame when the
    // division lands just below an integer. For example, 5.1 s becomes 255 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    eng::GameObject* Child(const char* name) const { return root->FindDeepChild(name); }
    // Goes through the health change attempt, as a real hit does, with far more damage than the
    // 100 health a player has. The attempt has to be accepted, so this fails on a player who is
    // already dead.
    void Kill() { ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-1000, nullptr))); }

    eng::Engine engine;
    eng::GameObject* root = nullptr;
    Player* player = nullptr;
    PlayerDeath* death = nullptr;
    PlayerInput_PC* input = nullptr;
    int deaths = 0, respawns = 0;
};

TEST_F(DeathTest, OnlyExactlyZeroHealthKills) {
    Load(DeathScene());
    // Half a point looks like zero when rounded, yet the player must live and keep its input.
    player->Health.Set(0.5f);
    Frames(2);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(input->Enabled());
    player->Health.Set(0);
    // No frame runs between setting the health and this check: the death message is sent from
    // within the change itself.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(death->IsDead());
}

TEST_F(DeathTest, DeathTearsDownAndTheRespawnRestoresEverythingAtASpawnPoint) {
    Load(DeathScene());
    eng::GameObject* camera = Child("Camera");
    eng::GameObject* head = Child("Head");
    auto* headCollider = head->GetComponent<eng::Collider>();
    auto* headBody = head->GetComponent<eng::RigidBody>();
    auto* bodyCollider = Child("Body")->GetComponent<eng::Collider>();
    player->Stamina.Set(20);
    // Gives the player a walk in progress, so the zero checked after the death proves that the
    // input was reset.
    player->MoveInput.Set({0, 1});

    // Capturing starts before the kill because the warning about the null list entry is logged
    // during the teardown.
    eng::LogCapture log;
    Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(Child("Arms")->ActiveSelf());
    EXPECT_FALSE(input->Enabled());
    EXPECT_EQ(player->MoveInput.Get(), eng::Vector2(0)) << "the switched-off input leaves no walk behind";
    EXPECT_FALSE(bodyCollider->Enabled());
    EXPECT_FALSE(headCollider->isTrigger);
    EXPECT_FALSE(headBody->isKinematic);
    EXPECT_EQ(camera->Parent(), head) << "the view falls with the head";
    EXPECT_TRUE(log.Contains("a behaviour reference was found null"));
    EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(50, nullptr))) << "the dead are not healed";

    // The three waits add up to 2, 4.9 and 5.1 s after the death. Nothing may happen at 4.9 s and
    // exactly one respawn must have happened by 5.1 s, which brackets the delay.
    Seconds(2);
    // The head has become a solid, non-kinematic body, so gravity moves it away from its starting
    // place.
    EXPECT_NE(head->transform().LocalPosition(), eng::Vector3(0, 1.7f, 0.1f)) << "the head fell";
    Seconds(2.9f);
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(player->Health.Get(), 0);

    Seconds(0.2f);
    ASSERT_EQ(respawns, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(death->IsDead());
    EXPECT_EQ(player->Health.Get(), 100);
    EXPECT_EQ(player->Stamina.Get(), 100);
    EXPECT_EQ(player->MoveInput.Get(), eng::Vector2(0));

    const eng::Vector3 at = root->transform().Position();
    // The floor is 1 m thick and centred at -0.5, so its top is at 0 and the player is set down
    // 0.1 m above it.
    EXPECT_NEAR(at.y, 0.1f, 1e-3f) << "put down on the floor below the spawn point";
    EXPECT_NEAR(at.z, 10, 1e-3f);
    // The set stands at x 10 with children at -2 and +2, so a random pick gives 8, 10 or 12.
    EXPECT_TRUE(std::abs(at.x - 8) < 1e-3f || std::abs(at.x - 10) < 1e-3f || std::abs(at.x - 12) < 1e-3f)
        << at.x;

    EXPECT_EQ(camera->Parent(), Child("Rig"));
    // Checking the local position as well as the parent shows that the camera's offset in the rig
    // was restored, not just its place in the hierarchy.
    EXPECT_EQ(camera->transform().LocalPosition(), eng::Vector3(0, 0.1f, 0.05f));
    EXPECT_TRUE(headCollider->isTrigger);
    EXPECT_TRUE(headBody->isKinematic);
    EXPECT_EQ(head->transform().LocalPosition(), eng::Vector3(0, 1.7f, 0.1f))
        << "the head is back on the shoulders";
    EXPECT_TRUE(Child("Arms")->ActiveSelf());
    EXPECT_TRUE(input->Enabled());
    EXPECT_TRUE(bodyCollider->Enabled());

    // And the next death works the same way.
    Kill();
    // A second full cycle shows that the respawn also reset the death component's own state, not
    // only the objects it had switched off.
    Seconds(5.1f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(respawns, 2);
    EXPECT_EQ(player->Health.Get(), 100);
}

TEST_F(DeathTest, AListedObjectThatHoldsTheDeathComponentStaysActiveSoTheRespawnHappens) {
    // Adds the player's own object and a null entry to the list. Switching the player off would
    // also stop the component that has to carry out the respawn, so that entry is skipped with a
    // warning.
    Load(DeathScene(R"(, { "ref": "/Player" }, null)"));
    eng::LogCapture log;
    Kill();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(log.Contains("would cancel the respawn"));
    EXPECT_TRUE(log.Contains("an object reference was found null"));
    Seconds(5.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(player->Health.Get(), 100);
}

TEST_F(DeathTest, RestartingReloadsTheLevelInsteadOfRespawningInPlace) {
    // This level has to exist as a file, because restarting loads it again by its path.
    const auto file = std::filesystem::temp_directory_path() / "gloamwick_death_restart.json";
    {
        std::ofstream out(file);
        out << DeathScene("", true);
    }
    ASSERT_TRUE(engine.Scenes().Load(file.string()));
    Bind();
    Frames(1);
    Player* before = player;
    Kill();
    Seconds(5.1f);
    // The counters belong to the player of the first level, so zero here means that player was
    // never revived before the reload.
    EXPECT_EQ(respawns, 0) << "no respawn in place";
    Player* after = eng::FindFirst<Player>();
    ASSERT_NE(after, nullptr);
    // The old pointer is only compared, not followed, since its player went away with the old
    // level.
    EXPECT_NE(after, before) << "a fresh level";
    EXPECT_EQ(after->Health.Get(), 100);
    std::filesystem::remove(file);
}

TEST_F(DeathTest, ALevelThatCannotBeReloadedRespawnsInPlace) {
    // The scene came from text, so its name leads to no file that could be loaded. The restart
    // setting then falls back to an ordinary respawn, so the player does not stay dead.
    Load(DeathScene("", true));
    eng::LogCapture log;
    Kill();
    Seconds(5.1f);
    EXPECT_TRUE(log.Contains("cannot be loaded again"));
    EXPECT_EQ(respawns, 1);
}

TEST_F(DeathTest, SpawnPointsAreTheSetAndItsActiveChildrenPutDownOnTheGround) {
    Load(DeathScene());
    auto* spawns = eng::FindFirst<PlayerSpawnPoints>();
    ASSERT_EQ(spawns->m_Spawnpoints.size(), 3u) << "the set itself, West and East; not the inactive one";
    // The pick is random, so it is repeated to make it likely that each of the three points gets
    // checked.
    for (int i = 0; i < 30; ++i) {
        const eng::Vector3 p = spawns->GetRandomSpawnPoint();
        EXPECT_NEAR(p.y, 0.1f, 1e-3f);
        EXPECT_NEAR(p.z, 10, 1e-3f);
    }

    spawns->m_GroundLayerMask = 0;
    EXPECT_NEAR(spawns->GetRandomSpawnPoint().y, 1, 1e-3f)
        << "the default mask finds no ground: the point itself";

    spawns->m_GroundLayerMask = 1;
    // The points are 1 m above the floor, so a ray of 0.5 m ends before reaching it, although the
    // mask now accepts the floor.
    spawns->m_MaxVerticalRaycast = 0.5f;
    EXPECT_NEAR(spawns->GetRandomSpawnPoint().y, 1, 1e-3f) << "ground out of reach";

    for (int i = 0; i < 20; ++i) {
        const eng::Vector3 e = eng::Quat::ToEuler(spawns->GetRandomRotation());
        // The shift by 1 treats angles on either side of zero alike: 359.9999 becomes 360.9999 and
        // wraps to 0.9999, close to the expected 1. Without it, a tiny negative tilt could read as
        // nearly 360 degrees.
        EXPECT_NEAR(std::fmod(e.x + 1, 360.0f), 1, 1e-3f);
        EXPECT_NEAR(std::fmod(e.z + 1, 360.0f), 1, 1e-3f);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-2f) << "whole degrees";
    }

    // With no points left the answer is the origin, not a read from an empty list.
    spawns->m_Spawnpoints.clear();
    EXPECT_EQ(spawns->GetRandomSpawnPoint(), eng::Vector3(0));
}

TEST_F(DeathTest, WithoutSpawnPointsThePlayerRespawnsWhereItDied) {
    Load(DeathScene());
    eng::Destroy(eng::GameObject::Find("SpawnPoints"));
    root->transform().SetPosition({3, 0, 4});
    // Lets the destruction of the spawn points take effect before the player dies.
    Frames(1);
    Kill();
    Seconds(5.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(root->transform().Position(), eng::Vector3(3, 0, 4));
}

// Stand-ins for the level's flow and the ad mediator, recording what the respawn asks of them.
class RecordingGameManager : public GameManager {
public:
    int placed = 0, wins = 0;
    void SetPlayerPosition() override { ++placed; }
    void ShowGameWin() override { ++wins; }
};

// Each request is stored as one string, so a single comparison checks the placement name, both
// coordinates and the number of requests.
class RecordingAds : public JAdController {
public:
    std::vector<std::string> shown;
    void ShowAd(std::string_view at, float xval, float yval) override {
        shown.push_back(fmt::format("{} {} {}", at, xval, yval));
    }
};

TEST_F(DeathTest, TheRespawnAsksForTheLevelFailAdvertAndLeavesPlacingToTheGameManager) {
    // The scene's own manager is left out so that the recording one is the only one the respawn
    // can find.
    Load(DeathScene("", false, false));
    auto& services = eng::CreateObject("Services");
    auto& manager = services.AddComponent<RecordingGameManager>();
    auto& ads = services.AddComponent<RecordingAds>();
    // Requests for adverts go through this shared instance, so the recorder has to be put there.
    JAdController::instance = &ads;
    root->transform().SetPosition({3, 0, 4});
    Frames(1);
    Kill();
    Seconds(5.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(manager.placed, 1);
    // The recording manager counts the call but moves nothing. An unchanged position therefore
    // shows that the death component did no placing of its own.
    EXPECT_EQ(root->transform().Position(), eng::Vector3(3, 0, 4))
        << "the manager places the player, not the death";
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"levelFail 0.5 0.5"}));

    // Without them nobody places the player, who gets up where it fell, and no advert is asked for.
    eng::Destroy(services);
    Frames(1);
    // The shared instance follows the lifetime of its object and reads as null once that is
    // destroyed, so nothing has to clear it by hand.
    EXPECT_EQ(JAdController::instance.get(), nullptr);
    eng::LogCapture log;
    Kill();
    Seconds(5.1f);
    EXPECT_EQ(respawns, 2);
    EXPECT_LT(glm::length(root->transform().Position() - eng::Vector3(3, 0, 4)), 0.05f);
    EXPECT_TRUE(log.Contains("no game manager in the level; the player respawns where it fell"));
}

TEST_F(DeathTest, AnEntityDiesOnceAndIsRemovedAfterItsTimer) {
    Load(DeathScene());
    auto& creature = eng::CreateObject("Creature");
    auto& entity = creature.AddComponent<LivingEntity>();
    auto& body = creature.AddComponent<eng::Animator>();
    auto& vitals = creature.AddComponent<EntityVitals>();
    auto& part = eng::CreateObject("Part", &creature);
    auto& partAnimator = part.AddComponent<eng::Animator>();
    auto& handler = creature.AddComponent<EntityDeathHandler>();
    handler.m_EnableDeathAnim = true;
    handler.m_Animator.Reset(&body);
    handler.m_DestroyTimer = 3;
    // Covers three kinds of entry: a component on the creature itself, an animator on a child, and
    // an empty reference that must be passed over without stopping the rest.
    handler.m_BehavioursToDisable = {eng::Ref<eng::Component>(&vitals),
                                     eng::Ref<eng::Component>(&partAnimator), eng::Ref<eng::Component>()};
    handler.m_ObjectsToDisable = {eng::Ref<eng::GameObject>(&part)};
    int died = 0;
    entity.Death.AddListener(Message<>::Callback::Keyed(this, [&] { ++died; }));
    Frames(1);

    entity.Health.Set(0.5f);
    EXPECT_EQ(died, 0);
    entity.Health.Set(0);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(body.IsTriggerSet("Die"));
    EXPECT_FALSE(vitals.Enabled());
    EXPECT_FALSE(part.ActiveSelf());
    // The listed animator is still due for removal when the death is handled and is gone after the
    // next frame.
    Frames(1);
    EXPECT_EQ(part.GetComponent<eng::Animator>(), nullptr) << "listed animators are removed, not paused";

    // This reference becomes false when the creature is destroyed, so it can be tested safely
    // where a plain pointer could not.
    eng::Ref<eng::GameObject> gone(&creature);
    // About 2.8 s after the death the creature still exists; after 0.4 s more the 3 s timer has
    // run out.
    Seconds(2.8f);
    EXPECT_TRUE(gone);
    Seconds(0.4f);
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace Tavrin
