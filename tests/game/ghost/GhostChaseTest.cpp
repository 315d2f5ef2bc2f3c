#include "GhostFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"

namespace {

using ghosttest::Flat;
using ghosttest::GhostFixture;

void PlacePlayer(nlohmann::json& doc, eng::Vector3 at) {
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "Player") o["position"] = {at.x, at.y, at.z};
}

// The whole hunt with the real model, clips, nav mesh and player: the ghost idles while the player is
// beyond its chase distance, runs through the corridor once he is within it, and the attack clip's blow
// kills him. It stands over him until, 3 s after the blow, it is back on its starting marker.
TEST_F(GhostFixture, ReachesAndKillsAStillPlayerThenIsBackHomeThreeSecondsLater) {
    eng::LogCapture log;
    ASSERT_TRUE(Load([](nlohmann::json& doc) { PlacePlayer(doc, {13, 0, 0}); }));  // 22 m: too far
    GhostController* ghost = Ghost();
    Tavrin::Player* player = ThePlayer();
    ASSERT_TRUE(ghost && player);
    const eng::Vector3 home = GhostPosition();
    eng::GameObject* marker = eng::GameObject::Find("GameObjectHatman Position");
    ASSERT_TRUE(marker);
    EXPECT_LT(Flat(marker->transform().Position(), home), 1e-3f);

    RunFor(1);
    EXPECT_EQ(State(), "idle");
    EXPECT_LT(Flat(GhostPosition(), home), 0.05f);

    player->transform().SetPosition({4, 0, 0});  // 13 m by air, but the corridor is straight: 13 > 12
    RunFor(0.5f);
    EXPECT_EQ(State(), "idle");
    player->transform().SetPosition({2, 0, 0});  // 11 m
    ASSERT_TRUE(RunUntil(1, [&] { return State() == "run"; }));
    float killedAt = -1, t = 0;
    ASSERT_TRUE(RunUntil(10,
                         [&] {
                             t += ghosttest::kDt;
                             if (State() == "attack" && killedAt < 0)
                                 EXPECT_LE(ghost->dist, ghost->distanceToAttack + 0.05f);
                             if (player->Health.Get() == 0 && killedAt < 0) killedAt = t;
                             return killedAt >= 0;
                         }))
        << "ghost at " << eng::ToString(GhostPosition()) << " in " << State();
    EXPECT_EQ(State(), "attack");
    EXPECT_LE(Flat(GhostPosition(), {2, 0, 0}), ghost->distanceToAttack + 0.05f);

    // Still over the body just before the warp, on the marker just after it.
    RunFor(2.8f);
    EXPECT_GT(Flat(GhostPosition(), home), 5.0f);
    RunFor(0.4f);
    EXPECT_LT(Flat(GhostPosition(), home), 0.3f) << eng::ToString(GhostPosition());
    EXPECT_FALSE(ghost->deathState);
    // The fixture has no weapon scatterer; nothing else about the ghost is amiss.
    for (const auto& line : log.Lines())
        if (line.level >= eng::LogLevel::Warning &&
            (line.text.find("Hatman") != std::string::npos || line.text.find("ghost") != std::string::npos))
            EXPECT_NE(line.text.find("\"Weapons\""), std::string::npos) << line.text;
}

// Beyond the chase distance the ghost gives up the chase: it turns idle and walks on to where it last
// saw the player, and stays there (it does not go home on its own).
TEST_F(GhostFixture, LosingThePlayerItIdlesOnToTheLastPlaceItSawHim) {
    ASSERT_TRUE(Load([](nlohmann::json& doc) { PlacePlayer(doc, {-2, 0, 0}); }));  // 7 m
    Tavrin::Player* player = ThePlayer();
    const eng::Vector3 home = GhostPosition();
    ASSERT_TRUE(RunUntil(2, [&] { return State() == "run"; }));
    RunFor(0.3f);
    const eng::Vector3 lastSeen = player->transform().Position();
    player->transform().SetPosition({14, 0, 4});  // far beyond 12 m
    ASSERT_TRUE(RunUntil(1, [&] { return State() == "idle"; }));
    RunFor(4);
    EXPECT_EQ(State(), "idle");
    EXPECT_LT(Flat(GhostPosition(), lastSeen), 1.5f) << eng::ToString(GhostPosition());
    EXPECT_GT(Flat(GhostPosition(), home), 5.0f);
    EXPECT_GT(player->Health.Get(), 0);
}

// A shut door in the corridor (a carving obstacle) keeps the ghost in its room however long it runs
// at the player; once the door is open it comes through and kills him.
TEST_F(GhostFixture, AShutDoorKeepsItOutUntilOpened) {
    ASSERT_TRUE(Load([](nlohmann::json& doc) {
        PlacePlayer(doc, {2.5f, 0, 0});
        for (auto& o : doc["objects"])
            if (o.value("name", "") == "Door") o["active"] = true;
    }));
    Tavrin::Player* player = ThePlayer();
    eng::GameObject* door = eng::GameObject::Find("Door");
    ASSERT_TRUE(door && door->GetComponent<eng::NavObstacle>()->IsCarving());
    float eastmost = -100;
    RunUntil(8, [&] {
        eastmost = std::max(eastmost, GhostPosition().x);
        return false;
    });
    EXPECT_EQ(State(), "run");
    EXPECT_LT(eastmost, -0.3f);
    EXPECT_GT(player->Health.Get(), 0);

    door->GetComponent<eng::NavObstacle>()->SetEnabled(false);  // opened: no longer carves
    EXPECT_TRUE(RunUntil(8, [&] { return player->Health.Get() == 0; }))
        << "ghost at " << eng::ToString(GhostPosition()) << " in " << State();
}

// Exactly at the attack distance the ghost attacks, exactly at the chase distance it chases (the
// trigger each distance fires from idle; none beyond the chase distance).
TEST_F(GhostFixture, DistanceBoundariesPickTheState) {
    ASSERT_TRUE(Load([](nlohmann::json& doc) { PlacePlayer(doc, {13, 0, 0}); }));
    GhostController* ghost = Ghost();
    Tavrin::Player* player = ThePlayer();
    eng::Animator* animator = ghost->Animator();
    ASSERT_EQ(State(), "idle");
    // Distances that floats hold exactly, so that "exactly at" means it.
    ghost->distanceToAttack = 1.75f;
    ghost->transform().SetPosition({-9, 0, 0});
    struct Case {
        float distance;
        const char* trigger;
    };
    const Case cases[] = {
        {12.0f, "run"}, {12.01f, nullptr}, {1.75f, "attack"}, {1.76f, "run"}, {0.5f, "attack"}};
    for (const Case& c : cases) {
        player->transform().SetPosition({-9 + c.distance, 0, 0});
        ghost->OnUpdate();
        EXPECT_FLOAT_EQ(ghost->dist, c.distance);
        for (const char* t : {"run", "attack", "idle"}) {
            EXPECT_EQ(animator->IsTriggerSet(t), c.trigger && std::string(c.trigger) == t)
                << c.distance << " " << t;
            animator->ResetTrigger(t);
        }
        EXPECT_EQ(ghost->agent->isStopped, c.trigger && std::string(c.trigger) == "attack") << c.distance;
    }
}

}  // namespace
