/*
 * Drives a first-person camera rig inside a real engine stepped in fixed frames and checks what
 * reaches its springs, bob multipliers, shake list and transforms. The fixture loads the rig from
 * JSON text, and the tests play the part of the missing body by setting the hub's values, forcing
 * its activities and sending its messages. Impulses and new shakes are read straight after the
 * message, while fades, the camera pose and the end of shakes need frames in between. The last
 * test needs a rig without a look root, so it builds its own engine and scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/MouseLook.h"
#include "game/player/RootHeightHandler.h"
#include "game/player/ShakeManager.h"

#include "game/player/HealthEventData.h"

namespace Tavrin {
namespace {

using eng::Vector3;

// A player hub with a view root and a camera rig, and no body: the tests set the hub's values.
const char* kRig = R"({ "name": "CameraRigFixture", "objects": [
  { "name": "Player", "components": [ { "type": "Tavrin::Player" } ], "children": [
    { "name": "ViewRoot", "position": [0, 1.6, 0],
      "components": [ { "type": "Tavrin::RootHeightHandler", "m_CrouchOffset": -0.8,
                        "m_CrouchEasing": { "Function": 0, "Duration": 0.4 } } ],
      "children": [
        { "name": "CameraRig",
          "components": [
            { "type": "Tavrin::FirstPersonCamera",
              "m_Camera": { "ref": "/Player/ViewRoot/CameraRig/Camera", "component": "eng::Camera" },
              "m_Player": { "ref": "/Player", "component": "Tavrin::Player" },
              "m_Springs": { "SpringLerpSpeed": 0 },
              "m_CamShakes": { "ExplosionShake": { "PositionAmplitude": [1, 1, 1], "Duration": 1 },
                               "DeathShake": { "RotationAmplitude": [2, 2, 2], "Duration": 1.5 } },
              "m_FallImpact": { "FallImpactRange": [4, 12], "PosForce": { "Force": [0, -0.2, 0] },
                                "RotForce": { "Force": [5, 0, 0] } },
              "m_GettingHitForce": { "PosForce": 0.5, "RotForce": 2 } },
            { "type": "Tavrin::MouseLook", "m_LookRoot": { "ref": "/Player/ViewRoot/CameraRig" },
              "m_PlayerRoot": { "ref": "/Player" } } ],
          "children": [ { "name": "Camera", "components": [ { "type": "eng::Camera" } ] } ] } ] } ] } ] })";

// GoogleTest constructs a new fixture for each test, so the engine, the scene and the hub's values
// never carry over from one test to the next.
class FirstPersonCameraTest : public ::testing::Test {
protected:
    // Fifty frames make a second. The fade and crouch expectations are written in terms of this
    // step, so they follow it if it changes.
    static constexpr float kDt = 0.02f;

    // The seed is fixed before loading so that random directions repeat from run to run. Load
    // errors are gathered before the assertion, which lets a broken rig print its reasons instead
    // of a bare false. One frame has already run when a test body begins.
    void SetUp() override {
        eng::Random::Seed(3);
        const bool ok = engine.Scenes().LoadFromText(kRig, "camera-rig.json");
        std::string errors;
        for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
        ASSERT_TRUE(ok) << errors;
        player = eng::GameObject::Find("Player")->GetComponent<Player>();
        rig = eng::GameObject::Find("CameraRig");
        camera = rig->GetComponent<FirstPersonCamera>();
        ASSERT_NE(camera, nullptr);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Rounds to the nearest frame, because a quotient that lands just under a whole number would
    // lose a frame if it were cut off: 1.4 s must give 70 frames, not 69.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
    // The rig has no movement component, so the test has to supply both the walking state and the
    // forward stick itself. Velocity is left alone, since the walk bob does not depend on it being
    // set here.
    void Walk() {
        player->Walk.ForceStart();
        player->MoveInput.Set(eng::Vector2(0, 1));
    }

    eng::Engine engine;
    // These three point into the loaded scene and are not owned here. Once a test destroys the
    // rig, neither rig nor camera may be used again.
    Player* player = nullptr;
    eng::GameObject* rig = nullptr;
    FirstPersonCamera* camera = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// At 6 m/s the expected share is 0.5, which equals 6 / 12 and not the 0.25 that lies between 4 and
// 12, so the push is (0, -0.1, 0) and the turn (2.5, 0, 0). At exactly 4 m/s there is still
// nothing.
TEST_F(FirstPersonCameraTest, LandingsPushTheViewByTheirSpeedWithinTheRange) {
    struct Case {
        float speed;
        float k;  // share of the full landing forces
    };
    // Range (4, 12): nothing up to 4 m/s, full from 12 m/s on; the sign of the speed does not matter.
    const Case cases[] = {{3, 0}, {4, 0}, {6, 0.5f}, {12, 1}, {20, 1}, {-12, 1}};
    for (const Case& c : cases) {
        // Without the resets each landing would add to the one before it, as no frame runs between
        // cases to let the springs settle.
        camera->PositionForceSpring().Reset();
        camera->RotationForceSpring().Reset();
        player->FallImpact.Send(c.speed);
        const std::string what = "landing at " + std::to_string(c.speed);
        ExpectNear(camera->PositionForceSpring().SimulatedPosition(), Vector3(0, -0.2f, 0) * c.k, what);
        ExpectNear(camera->RotationForceSpring().SimulatedPosition(), Vector3(5, 0, 0) * c.k, what);
    }
}

TEST_F(FirstPersonCameraTest, HitsPushTheViewAlongTheBlowInCameraSpace) {
    // Installs an answerer that approves every change, healing included, so that Try succeeds in
    // each case and only the camera's reaction differs.
    player->ChangeHealth.SetTryer(
        Attempt<HealthEventData>::GenericTryerDelegate([](const HealthEventData&) { return true; }));
    struct Case {
        float delta;
        Vector3 direction;
        float yaw;      // of the rig
        Vector3 local;  // expected position impulse in camera space
    };
    // The rows with a push follow 0.5 x |delta| / 80, so -40 gives 0.25. By that formula -8 would
    // give 0.05, but it is expected to give none, which pins down a threshold.
    const Case cases[] = {
        {-8, {1, 0, 0}, 0, {0, 0, 0}},         // -8 is not enough
        {20, {1, 0, 0}, 0, {0, 0, 0}},         // healing
        {-80, {3, 0, 0}, 0, {0.5f, 0, 0}},     // exactly the multiplier along the (normalised) blow
        {-40, {0, 0, -1}, 0, {0, 0, -0.25f}},  // half as hard
        {-80, {1, 0, 0}, 90, {0, 0, 0.5f}},    // the view faces +x: the blow comes from ahead
    };
    for (const Case& c : cases) {
        rig->transform().SetLocalRotation(eng::Quat::Euler(0, c.yaw, 0));
        camera->PositionForceSpring().Reset();
        camera->RotationForceSpring().Reset();
        HealthEventData hit(c.delta, Vector3(0), c.direction, 0, nullptr);
        ASSERT_TRUE(player->ChangeHealth.Try(hit));
        const std::string what = "delta " + std::to_string(c.delta);
        ExpectNear(camera->PositionForceSpring().SimulatedPosition(), c.local, what);
        // Only the size of the turn is checked. It is 2 for -40 as well as for -80: unlike the
        // push, the turn does not grow with the damage. A zero expected push marks the cases that
        // must not turn the view either.
        const float turn = glm::length(camera->RotationForceSpring().SimulatedPosition());
        EXPECT_NEAR(turn, c.local == Vector3(0) ? 0.0f : 2.0f, 1e-4f) << what;
    }
    // Without a direction the blow comes from anywhere, still at full strength.
    camera->PositionForceSpring().Reset();
    ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-80, nullptr)));
    // The event gives no direction, so only the length of the push can be foretold.
    EXPECT_NEAR(glm::length(camera->PositionForceSpring().SimulatedPosition()), 0.5f, 1e-4f);
}

TEST_F(FirstPersonCameraTest, AnyForceSilencesTheBobForOneSecond) {
    Walk();
    Seconds(2);
    ASSERT_EQ(camera->CurrentHeadbob(), &camera->m_Headbobs.WalkHeadbob);
    // The bob has to be at full strength first, or the zero after the force would prove nothing.
    ASSERT_FLOAT_EQ(camera->FadeInBobMult(), 1);
    const float forcedAt = eng::Time::Now();
    camera->AddRotationForce(Vector3(1, 0, 0), 1);
    EXPECT_EQ(camera->FadeInBobMult(), 0);
    EXPECT_FLOAT_EQ(camera->FadeInStartTime(), forcedAt + 1);
    // The bound stays a frame short of the full second, so that rounding in the summed frame times
    // does not decide the result.
    while (eng::Time::Now() < forcedAt + 0.98f) {
        Frames(1);
        ASSERT_EQ(camera->FadeInBobMult(), 0) << eng::Time::Now() - forcedAt;
    }
    // This ends about 1.48 s after the force, roughly 0.48 s into the fade, which leaves a wide
    // margin above 0.3.
    Seconds(0.5f);
    EXPECT_GT(camera->FadeInBobMult(), 0.3f);
}

TEST_F(FirstPersonCameraTest, WalkingIntoARunCrossFadesTheBobsOverASecond) {
    Walk();
    Seconds(2);
    ASSERT_FLOAT_EQ(camera->FadeInBobMult(), 1);
    player->Walk.ForceStop();
    player->Run.ForceStart();
    // The run bob needs real speed; standing still while "running" is not running.
    player->Velocity.Set(Vector3(0));
    Frames(1);
    EXPECT_EQ(camera->CurrentHeadbob(), nullptr);
    player->Run.ForceStop();
    Walk();
    // Two seconds outlast the one-second fade, so the cross-fade below starts from clean ends: 1
    // for the bob coming in and 0 for the one going out.
    Seconds(2);
    ASSERT_EQ(camera->CurrentHeadbob(), &camera->m_Headbobs.WalkHeadbob);
    ASSERT_FLOAT_EQ(camera->FadeInBobMult(), 1);
    ASSERT_EQ(camera->FadeOutBobMult(), 0);

    player->Walk.ForceStop();
    player->Run.ForceStart();
    player->Velocity.Set(Vector3(0, 0, 4.5f));
    Frames(1);
    EXPECT_EQ(camera->CurrentHeadbob(), &camera->m_Headbobs.RunHeadbob);
    EXPECT_NEAR(camera->FadeOutBobMult(), 1 - kDt, 1e-4f);
    EXPECT_NEAR(camera->FadeInBobMult(), kDt, 1e-4f);
    // 25 more frames make 26 since the change: 26 x 0.02 = 0.52 faded in and 0.48 faded out.
    Seconds(0.5f);
    EXPECT_NEAR(camera->FadeOutBobMult(), 0.5f - kDt, 0.03f);
    EXPECT_NEAR(camera->FadeInBobMult(), 0.5f + kDt, 0.03f);
    Seconds(0.5f);
    EXPECT_EQ(camera->FadeOutBobMult(), 0);
    EXPECT_FLOAT_EQ(camera->FadeInBobMult(), 1);
}

// The parameter is (last foot down + move cycle) x pi. Nothing in this rig advances the cycle, so
// it stays at 0.25 after the step ends and the parameter goes from 0.25 pi to 1.25 pi through the
// foot alone.
TEST_F(FirstPersonCameraTest, TheBobFollowsTheStepsAndAlternatesFeet) {
    Walk();
    player->MoveCycle.Set(0.25f);
    Frames(1);
    EXPECT_NEAR(camera->CurrentBobParam(), 0.25f * 3.1415927f, 1e-5f);
    player->MoveCycleEnded.Send();
    EXPECT_EQ(camera->LastFootDown(), 1);
    Frames(1);
    EXPECT_NEAR(camera->CurrentBobParam(), 1.25f * 3.1415927f, 1e-5f);
    player->MoveCycleEnded.Send();
    EXPECT_EQ(camera->LastFootDown(), 0);
    // The third step end would leave foot 1 down; setting the cycle to 0 must bring it back to
    // foot 0. Without this extra send the last check would already hold.
    player->MoveCycleEnded.Send();
    player->MoveCycle.Set(0);
    EXPECT_EQ(camera->LastFootDown(), 0);
}

TEST_F(FirstPersonCameraTest, TheCameraPoseIsTheSumOfTheFourSpringPairs) {
    // Each forced spring gets an axis of its own, so one left out of the sum shows up as an error
    // on that axis.
    camera->AddPositionForce(Vector3(0.1f, 0, 0), 1);
    camera->PositionShakeSpring().AddForce(Vector3(0, 0.05f, 0));
    camera->PositionRecoilSpring().AddForce(Vector3(0, 0, 0.02f));
    Walk();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Vector3 sum =
            camera->PositionForceSpring().Position() + camera->PositionHeadbobSpring().Position() +
            camera->PositionShakeSpring().Position() + camera->PositionRecoilSpring().Position();
        ExpectNear(camera->Camera()->transform().LocalPosition(), sum, "frame " + std::to_string(i), 1e-6f);
    }
}

// Worked through for the -8 row: (1 - 64 / 100) x 2 = 0.72. The edge of the radius counts as
// outside, and a zero radius must give no shake even at distance 0, where the ratio would be 0 /
// 0. Shakes pile up over the cases, so each compares with the count just before it.
TEST_F(FirstPersonCameraTest, ExplosionsShakeByTheirDistanceWithinTheRadius) {
    const Vector3 at = rig->transform().Position();
    struct Case {
        float distance;
        float radius;
        float scale;  // (1 - d^2 / r^2) x the event's scale of 2; 0 for no shake
    };
    const Case cases[] = {{0, 10, 2}, {5, 10, 1.5f}, {-8, 10, 0.72f}, {10, 10, 0}, {15, 10, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        const size_t before = camera->Shakes().size();
        ShakeManager::ShakeEvent.Send(
            ShakeEventData(at + Vector3(c.distance, 0, 0), c.radius, 2, ShakeType::Explosion));
        ASSERT_EQ(camera->Shakes().size(), before + (c.scale > 0 ? 1 : 0))
            << c.distance << " of " << c.radius;
        if (c.scale > 0) EXPECT_NEAR(camera->Shakes().back().Scale(), c.scale, 1e-5f) << c.distance;
    }
}

TEST_F(FirstPersonCameraTest, DeathStartsTheDeathShake) {
    player->Death.Send();
    ASSERT_EQ(camera->Shakes().size(), 1u);
    // The 1.5 s is the rig's DeathShake duration. The checks at 1.4 s and 1.6 s stay clear of the
    // end on both sides.
    EXPECT_FLOAT_EQ(camera->Shakes()[0].EndTime(), eng::Time::Now() + 1.5f);
    Seconds(1.4f);
    EXPECT_EQ(camera->Shakes().size(), 1u);
    Seconds(0.2f);
    EXPECT_TRUE(camera->Shakes().empty());
}

TEST_F(FirstPersonCameraTest, ADestroyedCameraStopsListening) {
    // The shake event is static and outlives any one camera, so a listener left behind would be
    // called on a destroyed object.
    const int shakes = ShakeManager::ShakeEvent.ListenerCount();
    const int landings = player->FallImpact.ListenerCount();
    eng::Destroy(rig);
    Frames(1);
    EXPECT_EQ(ShakeManager::ShakeEvent.ListenerCount(), shakes - 1);
    EXPECT_EQ(player->FallImpact.ListenerCount(), landings - 1);
    // Nothing is asserted after these sends: the test passes if they return without touching the
    // destroyed camera. The player is the rig's ancestor and survives it.
    player->FallImpact.Send(20);
    player->Death.Send();
}

TEST_F(FirstPersonCameraTest, TheViewRootSinksWhileCrouchingAndRises) {
    eng::Transform& root = eng::GameObject::Find("ViewRoot")->transform();
    // Linear over 0.4 s; the first step is taken at once, with the frame time of the last frame.
    player->Crouch.ForceStart();
    // Nine frames plus the immediate step make ten: 0.8 x 10 x 0.02 / 0.4 = 0.4 down, so the root
    // is at 1.2.
    Frames(9);
    EXPECT_NEAR(root.LocalPosition().y, 1.6f - 0.8f * 10 * kDt / 0.4f, 1e-4f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(root.LocalPosition().y, 1.6f - 0.8f);
    // Standing up half-way down starts from where the root is.
    player->Crouch.ForceStop();
    Frames(9);
    EXPECT_NEAR(root.LocalPosition().y, 1.6f - 0.8f + 0.8f * 10 * kDt / 0.4f, 1e-4f);
    // With both changes in the same frame the later one must win, so the root ends at 1.6 and not
    // at the crouched 0.8.
    player->Crouch.ForceStart();
    player->Crouch.ForceStop();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(root.LocalPosition().y, 1.6f);
}

// The angles given to MoveCamera are kept as pitch and yaw, yet the look root's rotation must stay
// exactly as it was and the last movement must read zero.
TEST_F(FirstPersonCameraTest, MouseLookKeepsAnglesButTurnsNothing) {
    MouseLook* look = rig->GetComponent<MouseLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->SensitivityFactor(), 1);
    const eng::Quaternion before = rig->transform().LocalRotation();
    look->MoveCamera(-3, 10);
    Frames(1);
    EXPECT_EQ(look->LookAngles(), eng::Vector2(-3, 10));
    EXPECT_EQ(look->LastMovement(), eng::Vector2(0));
    EXPECT_EQ(rig->transform().LocalRotation(), before);
}

TEST(MouseLookTest, WithoutALookRootItComplainsAndSwitchesOff) {
    eng::Engine engine;
    // The capture starts before the scene loads, so the complaint is caught whether it comes
    // during loading or in the first step.
    eng::LogCapture log;
    ASSERT_TRUE(engine.Scenes().LoadFromText(
        R"({ "name": "NoLookRoot", "objects": [ { "name": "Player", "rotation": [0, 30, 0],
             "components": [ { "type": "Tavrin::Player" } ], "children": [
             { "name": "Rig", "rotation": [-20, 0, 0],
               "components": [ { "type": "Tavrin::MouseLook", "m_PlayerRoot": { "ref": "/Player" } } ] } ] } ] })",
        "no-look-root.json"));
    engine.Step(0.02f);
    MouseLook* look = eng::GameObject::Find("Rig")->GetComponent<MouseLook>();
    EXPECT_TRUE(log.Contains("Assign the look root in the inspector!"));
    EXPECT_FALSE(look->Enabled());
    // The starting angles are taken even though the component switches off: pitch from the rig,
    // yaw from the player root. Pitch is signed, so it reads -20 and not 340.
    EXPECT_NEAR(look->LookAngles().x, -20, 1e-3f);
    EXPECT_NEAR(look->LookAngles().y, 30, 1e-3f);
}

}  // namespace
}  // namespace Tavrin
