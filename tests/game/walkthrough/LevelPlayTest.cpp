#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/world/DoorNormal.h"
#include "game/world/DoorSlider.h"
#include "game/world/ExitDoorSetup.h"
#include "game/world/GhostController.h"
#include "game/world/MainDoor.h"

namespace {

constexpr float kDt = 1.0f / 60;
const eng::Vector3 kGhostHome{19.0f, 0, 2.2f};

// The real level, headless, with its manager, props and ghost as the scene wires them.
class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::Seed(7);
        ASSERT_TRUE(engine.Scenes().Load("InGame_Gloamwick2"));
        Step(0.1f);
        manager = Tavrin::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(Ghost(), nullptr);
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += kDt) engine.Step(kDt);
    }
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        for (float t = 0; t < seconds; t += kDt) {
            engine.Step(kDt);
            if (done()) return true;
        }
        return false;
    }
    static eng::GameObject* Object(const std::string& name) { return eng::GameObject::Find(name); }
    static GhostController* Ghost() {
        eng::GameObject* g = Object("GameObjectHatman");
        return g ? g->GetComponent<GhostController>() : nullptr;
    }
    eng::Navigation& Nav() { return engine.GetSubsystem<eng::Navigation>(); }
    // Whether the ghost's walk from its home ends at `to`.
    bool GhostCanWalkTo(eng::Vector3 to) {
        const eng::NavPath p = Nav().CalculatePath(kGhostHome, to);
        if (p.status != eng::NavPathStatus::Complete || p.corners.empty()) return false;
        const eng::Vector3 end = p.corners.back();
        return std::hypot(end.x - to.x, end.z - to.z) < 0.3f;
    }
    void PlacePlayer(eng::Vector3 at) {
        eng::GameObject* player = Object("Player");
        ASSERT_NE(player, nullptr);
        player->transform().SetPosition(at);
    }

    eng::Engine engine;
    Tavrin::GameManager* manager = nullptr;
};

// A player who stands still in the kitchen, open to the corridor, is run down and killed at the
// attack's blow; the next day starts with the player at a spawn point and the ghost back home.
TEST_F(LevelPlayTest, TheGhostKillsAPlayerStandingStillAndTheDayBecomesTwo) {
    EXPECT_EQ(manager->dayCount, 1);
    const eng::Vector3 kitchen{8.5f, 0, 3.2f};
    PlacePlayer(kitchen);
    // Once it has left home, it is seen there again after the kill (it warps back).
    bool leftHome = false, backHome = false;
    auto awayFromHome = [&] {
        const eng::Vector3 g = Ghost()->transform().Position();
        return std::hypot(g.x - kGhostHome.x, g.z - kGhostHome.z);
    };
    ASSERT_TRUE(RunUntil(30,
                         [&] {
                             if (awayFromHome() > 4) leftHome = true;
                             if (leftHome && awayFromHome() < 1) backHome = true;
                             return manager->dayCount == 2;
                         }))
        << "the ghost is at " << Ghost()->transform().Position().x << ", "
        << Ghost()->transform().Position().z;
    EXPECT_TRUE(leftHome) << "the ghost never came out";
    EXPECT_TRUE(backHome) << "the ghost did not go home after the kill";
    const eng::Vector3 respawned = Object("Player")->transform().Position();
    EXPECT_GT(glm::length(respawned - kitchen), 0.5f) << "the player was not moved to a spawn point";
}

// What the player sees of a death through the level's own interface: the screen goes black at the
// blow, the banner shows the next day, and the black clears after the respawn.
TEST_F(LevelPlayTest, ADeathBlacksTheScreenShowsDayTwoAndClearsAgain) {
    eng::GameObject* fader = engine.Scenes().Active()->FindPath("/Interface/Fader");
    eng::GameObject* banner = engine.Scenes().Active()->FindPath("/Interface/DayPanel");
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(banner, nullptr);
    const eng::Image* black = fader->GetComponent<eng::Image>();
    const eng::Text* day =
        engine.Scenes().Active()->FindPath("/Interface/DayPanel/Text")->GetComponent<eng::Text>();
    ASSERT_NE(black, nullptr);
    ASSERT_NE(day, nullptr);
    Step(4);
    EXPECT_FLOAT_EQ(black->color.a, 0) << "the level opens in the clear";
    EXPECT_FALSE(banner->ActiveSelf()) << "the first day's banner is gone after its time";

    PlacePlayer({8.5f, 0, 3.2f});
    bool wentBlack = false;
    ASSERT_TRUE(RunUntil(30, [&] {
        if (black->color.a == 1) wentBlack = true;
        return manager->dayCount == 2;
    }));
    EXPECT_TRUE(wentBlack) << "the screen did not go black at the death";
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(day->text, "Day 2");
    EXPECT_TRUE(RunUntil(15, [&] { return black->color.a == 0; })) << "the black stays at " << black->color.a;
}

// The key doors carve the nav mesh while shut: the ghost cannot path into the rooms behind them
// until each is opened the way the player opens it.
TEST_F(LevelPlayTest, ShutKeyDoorsKeepTheGhostOutUntilOpened) {
    struct Case {
        const char* door;
        eng::Vector3 room;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"office behind the key door",
         {14.0f, 0, 2.8f},
         [&] {
             manager->doorKeyCount = 1;
             Object("DoorNormal")->GetComponent<DoorNormal>()->OpenDoor();
         }},
        {"study behind the card door",
         {8.0f, 0, 10.0f},
         [&] {
             manager->sliderDoorAccessCardCount = 1;
             Object("Door_Slider")->GetComponent<DoorSlider>()->OpenDoor();
         }},
        {"hall behind the main door",
         {14.5f, 0, 12.0f},
         [&] {
             manager->collectedNumberCount = 3;
             Object("MainDoor")->GetComponent<MainDoor>()->OpenDoor();
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(GhostCanWalkTo(c.room)) << c.door << ": reachable while shut";
        c.open();
        Step(2.5f);
        EXPECT_TRUE(GhostCanWalkTo(c.room)) << c.door << ": still closed to the ghost once open";
    }
}

// Once the escape door is opened, the dropped padlock and plank lie on the floor and nothing is left
// standing in the doorway.
TEST_F(LevelPlayTest, OnceTheEscapeDoorOpensNothingIsLeftInTheDoorway) {
    ExitDoorSetup* puzzle = ExitDoorSetup::Instance();
    ASSERT_NE(puzzle, nullptr);
    puzzle->SwitchOffGenerator();
    puzzle->mainDoorKeyCollected = puzzle->axeCollected = true;
    puzzle->CheckLock();
    puzzle->CheckAxe();
    puzzle->doorLockCodeCollected = true;
    puzzle->CheckMainDoorToOpen();
    ASSERT_TRUE(puzzle->EscapeDoorOpen());
    Step(2.5f);
    for (float y : {0.4f, 1.0f, 1.55f}) {  // above a step: what lies on the floor is walked over
        eng::RayHit hit;
        const bool struck = eng::Physics::Raycast({13.5f, y, 16.0f}, {0, 0, 1}, &hit, 0.9f);
        EXPECT_FALSE(struck) << "at height " << y << ": " << hit.collider->gameObject().Path()
                             << " still stands in the doorway";
    }
    for (const char* dropped : {ExitDoorSetup::kUsedLockName, ExitDoorSetup::kUsedPlankName}) {
        eng::GameObject* o = Object(dropped);
        ASSERT_NE(o, nullptr) << dropped;
        const auto* box = o->GetComponent<eng::Collider>();
        ASSERT_NE(box, nullptr) << dropped;
        EXPECT_GT(box->WorldBounds().Min().y, -0.05f) << dropped << " fell through the floor";
        // Lower than a step: the player walks over it.
        EXPECT_LT(box->WorldBounds().Max().y, 0.25f) << dropped << " stands up in the way";
    }
}

}  // namespace
