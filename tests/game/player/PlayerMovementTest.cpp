#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/player/BodyTestRoom.h"

namespace Tavrin::body_test {
namespace {

using eng::Vector2;
using eng::Vector3;

class PlayerMovementTest : public BodyTestRoom {};

// Open floor in the east hall, 15 m of it to the north.
const Vector3 kOpenFloor(4, 0, -7);

TEST_F(PlayerMovementTest, WalkApproachesItsSpeedAtRateFiveAndStopsAtRateEight) {
    Place(kOpenFloor);
    player->MoveInput.Set(Vector2(0, 1));
    Frames(10);
    // Each frame closes a tenth of the gap (5 per second over 0.02 s).
    EXPECT_NEAR(DesiredSpeed(), 2.5f * (1 - std::pow(0.9f, 10.0f)), 1e-3f);
    Frames(40);
    EXPECT_GT(DesiredSpeed(), 0.99f * 2.5f);
    EXPECT_LE(DesiredSpeed(), 2.5f);
    // The body really moves at that speed, northwards.
    EXPECT_NEAR(BodySpeed(), DesiredSpeed(), 0.03f);
    EXPECT_GT(player->Velocity.Get().z, 2.4f);
    EXPECT_TRUE(player->Walk.Active());

    Seconds(1);
    const float full = DesiredSpeed();
    player->MoveInput.Set(Vector2(0));
    Frames(10);
    // Without input the gap closes by 0.16 a frame: faster than the 0.1 of accelerating.
    EXPECT_NEAR(DesiredSpeed(), full * std::pow(0.84f, 10.0f), 1e-3f);
    EXPECT_FALSE(player->Walk.Active());
}

TEST_F(PlayerMovementTest, TheStickPicksTheSpeedAndScalesIt) {
    movement->m_ForwardSpeed = 3;
    movement->m_SideSpeed = 2;
    movement->m_BackSpeed = 1.5f;
    struct Case {
        Vector2 input;
        float factor;
        float speed;
    };
    const Case cases[] = {
        {{0, 1}, 1, 3},       {{0, 0.5f}, 1, 1.5f},      // half a stick, half the speed
        {{1, 0}, 1, 2},       {{-0.5f, 0}, 1, 1},        // any sideways part takes the side speed
        {{0, -1}, 1, 1.5f},   {{0.6f, -0.8f}, 1, 1.5f},  // backwards wins over sideways
        {{3, 4}, 1, 2},                                  // limited to length 1
        {{0, 1}, 0.5f, 1.5f},                            // the equipment's speed factor
    };
    for (const Case& c : cases) {
        // Walk northwards whatever the stick's direction, so the hall is long enough.
        const float yaw = -std::atan2(c.input.x, c.input.y) * eng::Mathf::Rad2Deg;
        Place(kOpenFloor, yaw);
        player->MovementSpeedFactor.Set(c.factor);
        player->MoveInput.Set(c.input);
        Seconds(2);
        EXPECT_NEAR(DesiredSpeed(), c.speed, 0.01f) << c.input.x << ", " << c.input.y << " x" << c.factor;
        EXPECT_NEAR(BodySpeed(), c.speed, 0.05f) << c.input.x << ", " << c.input.y << " x" << c.factor;
        player->MovementSpeedFactor.Set(1);
    }
}

TEST_F(PlayerMovementTest, RunningAsksBothRulesAndNeverGoesBackwards) {
    Place(kOpenFloor);
    // Refused while crouching, aiming, airborne or tired, and when backing away.
    struct Refusal {
        const char* why;
        std::function<void()> set, reset;
    };
    const Refusal refusals[] = {
        {"stamina 14", [&] { player->Stamina.Set(14); }, [&] { player->Stamina.Set(100); }},
        {"backwards", [&] { player->MoveInput.Set(Vector2(0, -1)); },
         [&] { player->MoveInput.Set(Vector2(0)); }},
        {"crouching", [&] { player->Crouch.ForceStart(); }, [&] { player->Crouch.ForceStop(); }},
        {"aiming", [&] { player->Aim.ForceStart(); }, [&] { player->Aim.ForceStop(); }},
        {"airborne", [&] { player->IsGrounded.SetAndDontUpdate(false); },
         [&] { player->IsGrounded.SetAndDontUpdate(true); }},
        {"disabled", [&] { movement->m_EnableRunning = false; }, [&] { movement->m_EnableRunning = true; }},
    };
    for (const Refusal& r : refusals) {
        r.set();
        EXPECT_FALSE(player->Run.TryStart()) << r.why;
        r.reset();
    }

    player->MoveInput.Set(Vector2(0, 1));
    Frames(1);
    ASSERT_TRUE(player->Run.TryStart());
    Seconds(2);
    EXPECT_NEAR(DesiredSpeed(), 4.5f, 0.02f);
    EXPECT_FALSE(player->Walk.Active());

    // Pulling the stick back stops the run at once, and the back speed is used even in the frame
    // where the run is still on (the back speed equals the forward speed by default).
    Place(kOpenFloor);
    player->MoveInput.Set(Vector2(0, -1));
    player->Run.ForceStart();
    Frames(1);
    EXPECT_FALSE(player->Run.Active());
    EXPECT_NEAR(DesiredSpeed(), 0.1f * 2.5f, 1e-4f);
}

TEST_F(PlayerMovementTest, RunStopsWhenStaminaIsGoneOrTheStickIsReleased) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"stamina 0", [&] { player->Stamina.SetAndDontUpdate(0); }},
        {"released", [&] { player->MoveInput.Set(Vector2(0)); }},
    };
    for (const Case& c : cases) {
        Place(kOpenFloor);
        player->Stamina.Set(100);
        player->MoveInput.Set(Vector2(0, 1));
        Frames(1);
        ASSERT_TRUE(player->Run.TryStart()) << c.what;
        Frames(5);
        ASSERT_TRUE(player->Run.Active()) << c.what;
        c.act();
        Frames(1);
        EXPECT_FALSE(player->Run.Active()) << c.what;
    }
    player->Stamina.Set(100);
}

TEST_F(PlayerMovementTest, JumpTakesOffAtTheSpeedOfItsHeightAndWaitsAfterLanding) {
    Place(kOpenFloor);
    std::vector<float> impacts;
    player->FallImpact.AddListener(Message<float>::Callback([&](float s) { impacts.push_back(s); }));
    player->MoveInput.Set(Vector2(0, 1));
    Seconds(1);
    const float ground = Feet().y;

    ASSERT_TRUE(player->Jump.TryStart());
    // The speed that rises exactly m_JumpHeight against m_Gravity.
    EXPECT_FLOAT_EQ(movement->DesiredVelocityLocal().y, std::sqrt(2.0f * 20 * 1));
    float peak = ground;
    int frames = 0;
    do {
        Frames(1);
        peak = std::max(peak, Feet().y);
    } while (player->Jump.Active() && ++frames < 200);
    ASSERT_FALSE(player->Jump.Active());
    EXPECT_NEAR(peak - ground, 1.0f, 0.1f);
    ASSERT_FALSE(impacts.empty());
    EXPECT_NEAR(impacts.back(), std::sqrt(40.0f), 0.5f);
    // Landing from a jump cuts the desired velocity to 1 m/s (mostly downwards) before it picks up
    // again, so the walk is well below its 2.5 m/s in the landing frame.
    EXPECT_LT(DesiredSpeed(), 1.0f);

    // Locked out for 0.3 s after landing.
    const float landed = movement->LastLandTime();
    EXPECT_FALSE(player->Jump.TryStart());
    while (eng::Time::Now() <= landed + 0.3f) {
        EXPECT_FALSE(player->Jump.TryStart()) << eng::Time::Now() - landed;
        Frames(1);
    }
    EXPECT_TRUE(player->Jump.TryStart());
}

TEST_F(PlayerMovementTest, WalkingOffTheLedgeFallsFromRestAndLandsWithTheFallSpeed) {
    // On the mezzanine (3 m), facing its open west edge.
    Place(Vector3(9, 3, -3), -90);
    // Feet rest a skin width (0.08 m) above what they stand on.
    ASSERT_NEAR(Feet().y, 3.08f, 0.02f);
    std::vector<float> impacts;
    player->FallImpact.AddListener(Message<float>::Callback([&](float s) { impacts.push_back(s); }));
    player->MoveInput.Set(Vector2(0, 1));
    int guard = 0;
    while (player->IsGrounded.Get() && ++guard < 200) Frames(1);
    ASSERT_FALSE(player->IsGrounded.Get());
    // The first airborne frame starts from zero vertical speed.
    EXPECT_NEAR(movement->DesiredVelocityLocal().y, -20 * kDt, 1e-5f);
    int airborne = 1;
    while (!player->IsGrounded.Get() && ++guard < 400) {
        Frames(1);
        if (!player->IsGrounded.Get()) ++airborne;
    }
    ASSERT_TRUE(player->IsGrounded.Get());
    ASSERT_EQ(impacts.size(), 1u);
    // Gravity piled up frame by frame until the landing, which reports it.
    EXPECT_NEAR(impacts[0], 20 * kDt * static_cast<float>(airborne), 1e-3f);
    EXPECT_GT(impacts[0], 6.0f);
    EXPECT_LT(impacts[0], 11.0f);
    EXPECT_NEAR(Feet().y, 0.08f, 0.02f);
}

TEST_F(PlayerMovementTest, CrouchingGetsUnderTheSoffitWhereStandingUpIsRefused) {
    // Crouching is refused in the air and while running.
    Place(kOpenFloor);
    player->IsGrounded.SetAndDontUpdate(false);
    EXPECT_FALSE(player->Crouch.TryStart());
    player->IsGrounded.SetAndDontUpdate(true);
    player->Run.ForceStart();
    EXPECT_FALSE(player->Crouch.TryStart());
    player->Run.ForceStop();

    // Standing, the body does not fit under the 1.3 m soffit of the crawlspace (its face at z = 5).
    const Vector3 front(-6, 0, 3.8f);
    Place(front);
    player->MoveInput.Set(Vector2(0, 1));
    Seconds(2);
    EXPECT_LT(Feet().z, 5 - 0.3f);

    player->MoveInput.Set(Vector2(0));
    ASSERT_TRUE(player->Crouch.TryStart());
    EXPECT_FLOAT_EQ(controller->height, 1.0f);
    EXPECT_FLOAT_EQ(controller->center.y, 0.5f);
    // Standing up again at once is refused by the crouch timer, not by the ceiling.
    EXPECT_FALSE(player->Crouch.TryStop());
    player->MoveInput.Set(Vector2(0, 1));
    Seconds(2);
    EXPECT_GT(Feet().z, 6.0f);
    player->MoveInput.Set(Vector2(0));
    Seconds(0.5f);

    // Under the soffit: the head-room sweep meets it, so standing up is refused, and a jump only
    // asks to stand up.
    EXPECT_TRUE(movement->DoCollisionCheck(true, 0.8f));
    EXPECT_FALSE(player->Crouch.TryStop());
    EXPECT_FALSE(player->Jump.TryStart());
    EXPECT_TRUE(player->Crouch.Active());
    EXPECT_FLOAT_EQ(controller->height, 1.0f);

    // Out in the open it works.
    player->MoveInput.Set(Vector2(0, -1));
    Seconds(2.5f);
    player->MoveInput.Set(Vector2(0));
    Frames(5);
    EXPECT_LT(Feet().z, 4.5f);
    EXPECT_FALSE(movement->DoCollisionCheck(true, 0.8f));
    EXPECT_TRUE(player->Crouch.TryStop());
    EXPECT_FLOAT_EQ(controller->height, 1.8f);
    EXPECT_FLOAT_EQ(controller->center.y, 0.9f);
}

TEST_F(PlayerMovementTest, AJumpWhileCrouchedInTheOpenStandsUpInstead) {
    Place(kOpenFloor);
    ASSERT_TRUE(player->Crouch.TryStart());
    Seconds(0.5f);
    EXPECT_FALSE(player->Jump.TryStart());
    EXPECT_FALSE(player->Crouch.Active());
    EXPECT_FLOAT_EQ(controller->height, 1.8f);
    EXPECT_EQ(movement->DesiredVelocityLocal().y, 0);
}

TEST_F(PlayerMovementTest, TheRoomsWaysUpAndThrough) {
    struct Case {
        const char* what;
        Vector3 start;
        float yaw;
        float seconds;
        std::function<bool(Vector3)> arrived;
    };
    const Case cases[] = {
        {"25 degree ramp to the 1 m platform",
         {-10.5f, 0, -3.5f},
         0,
         2.2f,
         [](Vector3 f) { return f.y > 0.95f && f.z > 0.3f; }},
        {"55 degree ramp is a wall", {-7.5f, 0, -2.5f}, 0, 2.2f, [](Vector3 f) { return f.y < 0.35f; }},
        {"stairs to the 1.08 m landing",
         {-4.5f, 0, -2.5f},
         0,
         2.2f,
         [](Vector3 f) { return f.y > 1.03f && f.z > 0.3f; }},
        {"doorway between the halls", {-2, 0, 0}, 90, 2, [](Vector3 f) { return f.x > 1; }},
        {"stairs to the mezzanine", {11, 0, 7.2f}, 180, 3.5f, [](Vector3 f) { return f.y > 2.95f; }},
    };
    for (const Case& c : cases) {
        Place(c.start, c.yaw);
        player->MoveInput.Set(Vector2(0, 1));
        Seconds(c.seconds);
        player->MoveInput.Set(Vector2(0));
        Frames(3);
        const Vector3 f = Feet();
        EXPECT_TRUE(c.arrived(f)) << c.what << ": at " << f.x << ", " << f.y << ", " << f.z;
    }
}

// The level's flow, counting the win screens asked for.
class WinCounter : public GameManager {
public:
    int wins = 0;
    void SetPlayerPosition() override {}
    void ShowGameWin() override { ++wins; }
};

TEST_F(PlayerMovementTest, TheWayOutEndsTheLevelOnce) {
    eng::LogCapture log;
    WinCounter& manager = eng::CreateObject("GameManager").AddComponent<WinCounter>();
    Place(Vector3(4, 0, 6.5f));
    player->MoveInput.Set(Vector2(0, 1));
    Seconds(0.3f);
    EXPECT_EQ(log.Count("reached the way out"), 0);
    EXPECT_EQ(manager.wins, 0);
    Seconds(2);
    EXPECT_GT(Feet().z, 9);
    EXPECT_EQ(log.Count("reached the way out"), 1);
    EXPECT_EQ(manager.wins, 1);
}

}  // namespace
}  // namespace Tavrin::body_test

namespace Tavrin::body_test {
namespace {

// Another answerer of Run, like the vitals' stamina rule: it counts the requests it sees.
class OtherRunRule : public PlayerComponent {
public:
    void OnStart() override { Player()->Run.AddStartTryer(TryerDelegate(this, &OtherRunRule::Try)); }
    bool Try() {
        ++asked;
        return approve;
    }
    int asked = 0;
    bool approve = true;
};
ENG_REGISTER_TYPE(OtherRunRule, "test::OtherRunRule");

std::string BodyWithRunRule(bool ruleFirst) {
    const std::string movement = R"({ "type": "Tavrin::PlayerMovement" })";
    const std::string rule = R"({ "type": "test::OtherRunRule" })";
    const std::string answerers = ruleFirst ? rule + ", " + movement : movement + ", " + rule;
    return R"({ "name": "RunRules", "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [40, 1, 40] } ] },
      { "name": "Body", "components": [
          { "type": "eng::CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0] },
          { "type": "Tavrin::Player" }, )" +
           answerers + "] } ] }";
}

TEST(PlayerMovementRunRules, BothRunRulesHoldWhicheverRegistersFirst) {
    for (bool ruleFirst : {true, false}) {
        eng::Engine engine;
        ASSERT_TRUE(engine.Scenes().LoadFromText(BodyWithRunRule(ruleFirst), "run-rules.json")) << ruleFirst;
        for (int i = 0; i < 5; ++i) engine.Step(0.02f);
        eng::GameObject* body = eng::GameObject::Find("Body");
        Player* p = body->GetComponent<Player>();
        OtherRunRule* other = body->GetComponent<OtherRunRule>();
        p->MoveInput.Set(eng::Vector2(0, 1));
        engine.Step(0.02f);

        // Our rule refuses (stamina below 15), yet the other rule still sees the request.
        p->Stamina.Set(14);
        EXPECT_FALSE(p->Run.TryStart()) << ruleFirst;
        EXPECT_EQ(other->asked, 1) << ruleFirst;
        // The other rule refuses.
        p->Stamina.Set(100);
        other->approve = false;
        EXPECT_FALSE(p->Run.TryStart()) << ruleFirst;
        EXPECT_EQ(other->asked, 2) << ruleFirst;
        // Both approve.
        other->approve = true;
        EXPECT_TRUE(p->Run.TryStart()) << ruleFirst;
        EXPECT_EQ(other->asked, 3) << ruleFirst;
    }
}

}  // namespace
}  // namespace Tavrin::body_test

namespace Tavrin::body_test {
namespace {

// The step length grows from 0 with game time; a game that starts paused must not divide by it.
TEST(PlayerMovementPaused, AGameStartedPausedKeepsTheStepCycleAtZero) {
    eng::Engine engine;
    eng::Time::SetScale(0);
    ASSERT_TRUE(engine.Scenes().Load("TestRoom"));
    Player* p = eng::GameObject::Find("Player")->GetComponent<Player>();
    QuietInput(p->gameObject());
    p->MoveInput.Set(eng::Vector2(0, 1));
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.02f);
        ASSERT_EQ(p->MoveCycle.Get(), 0) << "frame " << i;
    }
    eng::Time::SetScale(1);
    for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    EXPECT_TRUE(std::isfinite(p->MoveCycle.Get()));
    EXPECT_GT(p->MoveCycle.Get(), 0);
}

}  // namespace
}  // namespace Tavrin::body_test
