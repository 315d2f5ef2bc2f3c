/*
 * Checks how the first-person hands move by setting velocity, activities and messages on the
 * player hub and reading the springs of the physics handler. The fixture starts with the motion
 * modules silenced, so a test switches on the one it studies. The usual order is to set the hub,
 * call Settle, which runs one frame and clears the springs, and then run a frame or send a
 * message, so that a remaining spring velocity comes from that last step alone. The rig test at
 * the end builds its own broken scenes and expects the handler to switch itself off.
 */
#include <array>
#include <cmath>

#include "MotionFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Tavrin::equipment_test {
namespace {

// A velocity whose squared length is exactly the walking threshold in single precision.
eng::Vector3 ThresholdVelocity() {
    // Stops at x = 0.447, whose square 0.199809 is still below 0.2. At 0.448 the square is
    // 0.200704 and the root below would be taken of a negative number.
    for (int i = 1; i < 448; ++i) {
        const float x = static_cast<float>(i) * 0.001f;
        float z = std::sqrt(0.2f - x * x);
        // The rounded root may miss by a few units in the last place, so it and the next three
        // floats above it are tried.
        for (int k = 0; k < 4; ++k, z = std::nextafter(z, 1.0f)) {
            const eng::Vector3 v(x, 0, z);
            if (glm::dot(v, v) == 0.2f) return v;
        }
    }
    // A zero vector means that no exact match was found; the caller asserts on the squared length
    // before using the result.
    return eng::Vector3(0);
}

TEST_F(MotionTest, StateFollowsTheMovementRules) {
    struct Case {
        const char* what;
        eng::Vector3 velocity;
        bool walk, run, aim, crouch;
        State expected;
    };
    const eng::Vector3 edge = ThresholdVelocity();
    ASSERT_EQ(glm::dot(edge, edge), 0.2f);
    // One representable step up in z, the smallest push past the threshold.
    const eng::Vector3 above(edge.x, 0, std::nextafter(edge.z, 1.0f));
    const eng::Vector3 still(0);
    const Case cases[] = {
        {"walking at exactly the threshold", edge, true, false, false, false, State::Idle},
        {"walking just above it", above, true, false, false, false, State::Walk},
        {"running above it", above, true, true, false, false, State::Run},
        {"running on the spot aims", still, false, true, true, false, State::Aim},
        {"aim wins over crouch", still, false, false, true, true, State::Aim},
        {"crouching", still, false, false, false, true, State::Crouch},
        {"standing", still, false, false, false, false, State::Idle},
    };
    for (const Case& c : cases) {
        player->Velocity.Set(c.velocity);
        // Sets all four activities in every case, on or off, so nothing carries over from the case
        // before.
        for (auto [on, activity] : {std::pair{c.walk, &player->Walk}, std::pair{c.run, &player->Run},
                                    std::pair{c.aim, &player->Aim}, std::pair{c.crouch, &player->Crouch}})
            on ? activity->ForceStart() : activity->ForceStop();
        Frames(1);
        EXPECT_EQ(motion->CurrentState(), c.expected) << c.what;
    }
}

// A state change kicks with the old state's exit force, except from crouch into aim and while the
// old state's entry pose is still showing.
TEST_F(MotionTest, ExitKicksFollowTheirExceptions) {
    struct Case {
        const char* what;
        bool fromCrouch;   // else from idle
        bool entryOffset;  // the old state shows an entry pose for a second
        float heldFor;     // seconds in the old state before aiming
        bool kicked;
    };
    const Case cases[] = {
        {"idle to aim", false, false, 0.1f, true},
        {"crouch to aim", true, false, 0.1f, false},
        {"idle to aim inside the entry pose", false, true, 0.3f, false},
        {"idle to aim after the entry pose", false, true, 1.2f, true},
    };
    for (const Case& c : cases) {
        player->Aim.ForceStop();
        player->Crouch.ForceStop();
        EquipmentMotionState& from = c.fromCrouch ? profile->CrouchState : profile->IdleState;
        // The second number is the count of steps the force is spread over, so this kick comes in
        // a single step.
        from.ExitForce = {eng::Vector3(5, 0, 0), 1};
        from.HasEntryOffset = c.entryOffset;
        from.EntryOffsetDuration = 1;
        // Pass through walk so the old state is entered afresh.
        player->Walk.ForceStart();
        // A squared speed of 1 is above the 0.2 threshold, so the handler really enters Walk and
        // the old state's time starts from zero afterwards.
        player->Velocity.Set(eng::Vector3(1, 0, 0));
        Frames(1);
        player->Walk.ForceStop();
        player->Velocity.Set(eng::Vector3(0));
        if (c.fromCrouch) player->Crouch.ForceStart();
        // Rounds rather than truncates, because a float quotient can fall just under a whole
        // number: 0.1 s is 5 frames, 0.3 s is 15 and 1.2 s is 60.
        Frames(static_cast<int>(std::lround(c.heldFor / kDt)));
        // Clears the kicks from leaving walk, so that a moving spring after the next frame can be
        // put down to the change into aim.
        Settle();
        player->Aim.ForceStart();
        Frames(1);
        ASSERT_EQ(motion->CurrentState(), State::Aim) << c.what;
        EXPECT_EQ(Length(motion->RotationSpring.Velocity()) > 0, c.kicked) << c.what;
        // Idle serves three of the four cases, so its force and entry pose must not leak into the
        // next one.
        from.ExitForce = {};
        from.HasEntryOffset = false;
    }
}

TEST_F(MotionTest, FallSwayStartsAtOneAndAHalfMetresPerSecond) {
    profile->Sway.Enabled = true;
    profile->Sway.FallSway = eng::Vector3(10, 0, 0);
    player->IsGrounded.Set(false);
    // The size of the vertical speed decides, not its sign: 1.4 is too slow, while 1.6 sways both
    // falling and rising.
    const std::pair<float, bool> cases[] = {{-1.4f, false}, {-1.6f, true}, {1.6f, true}};
    for (auto [vy, sways] : cases) {
        player->Velocity.Set(eng::Vector3(0, vy, 0));
        Settle();
        Frames(1);
        EXPECT_EQ(std::abs(motion->RotationSpring.Velocity().x) > 0, sways) << "vertical speed " << vy;
        EXPECT_EQ(motion->SwayVelocity().y, sways ? vy : 0) << vy;
    }
}

// Standing still the bob keeps the phase of the last move cycle, except while aiming: no bob then.
TEST_F(MotionTest, StandingStillBobsOnlyWhenNotAiming) {
    // The fixture turned the bob off in every state; default settings bring it back.
    for (EquipmentMotionState* s : States()) s->Bob = {};
    player->Velocity.Set(eng::Vector3(0));
    player->MoveCycle.Set(0.25f);
    Settle();
    Frames(1);
    const float pi = 3.14159265f;
    // A whole move cycle is worth pi, so 0.25 gives a quarter of pi. The ended cycle then adds
    // another pi, which makes 1.25 pi.
    EXPECT_NEAR(motion->BobPhase(), 0.25f * pi, 1e-5f) << "idle keeps the cycle's phase";
    EXPECT_GT(Length(motion->PositionSpring.Velocity()), 0) << "and bobs";
    player->MoveCycleEnded.Send();  // the other foot: half a turn on
    Frames(1);
    EXPECT_NEAR(motion->BobPhase(), 1.25f * pi, 1e-5f);

    player->Aim.ForceStart();
    Frames(1);
    // Runs once more in the aim state and clears what the idle bob left in the springs.
    Settle();
    // If aiming followed the cycle, this value would move the phase to 1.75 pi.
    player->MoveCycle.Set(0.75f);
    Frames(1);
    EXPECT_NEAR(motion->BobPhase(), 1.25f * pi, 1e-5f) << "aiming still leaves the phase alone";
    EXPECT_EQ(motion->PositionSpring.Velocity(), eng::Vector3(0)) << "and adds no bob";
}

TEST_F(MotionTest, NoiseNeedsBothAmplitudes) {
    struct Case {
        const char* what;
        eng::Vector3 pos, rot;
        bool jitters;
    };
    const Case cases[] = {
        {"position only", eng::Vector3(50), eng::Vector3(0), false},
        {"rotation only", eng::Vector3(0), eng::Vector3(50), false},
        {"both", eng::Vector3(50), eng::Vector3(50), true},
    };
    for (const Case& c : cases) {
        profile->IdleState.Noise = {0.5f, 3, c.pos, c.rot};
        Settle();
        Frames(3);
        // Watching the position spring is enough: with position amplitude alone it must still stay
        // at rest, because the missing rotation amplitude silences both.
        EXPECT_EQ(Length(motion->PositionSpring.Velocity()) > 0, c.jitters) << c.what;
    }
}

TEST_F(MotionTest, LandingWhileAimingKicksHalfAsHard) {
    profile->FallImpact.Enabled = false;  // not consulted: a landing always shows
    profile->FallImpact.RotationForce = {eng::Vector3(2, 0, 0), 1};
    profile->FallImpact.PositionForce = {eng::Vector3(0, -100, 0), 1};
    float kick[2] = {};
    for (int aiming = 0; aiming < 2; ++aiming) {
        aiming ? player->Aim.ForceStart() : player->Aim.ForceStop();
        Frames(1);
        Settle();
        // The message kicks the springs at once, so the velocity is read without running a frame
        // in between.
        player->FallImpact.Send(6);
        kick[aiming] = motion->RotationSpring.Velocity().x;
        EXPECT_LT(motion->PositionSpring.Velocity().y, 0) << "the hands drop";
    }
    // The landing's strength multiplies the force: 6 times 2 is 12, and aiming halves it to 6.
    EXPECT_FLOAT_EQ(kick[0], 12);
    EXPECT_FLOAT_EQ(kick[1], 6);
}

TEST_F(MotionTest, JumpAndStepKicksSpreadOverTheirSteps) {
    profile->Sway.JumpForce = {eng::Vector3(300, 0, 0), 3};
    Settle();
    player->Jump.ForceStart();
    // A force of 300 over three steps is 100 a step, and the spring takes a hundredth of that as
    // velocity. The landing forces above are not scaled down this way.
    EXPECT_FLOAT_EQ(motion->RotationSpring.Velocity().x, 1) << "a third now";
    EXPECT_FLOAT_EQ(motion->RotationSpring.QueuedForce(1).x, 1) << "and a third two steps on";
    // One share was applied at once and the other two fill queue slots 0 and 1, so slot 2 is
    // empty.
    EXPECT_FLOAT_EQ(motion->RotationSpring.QueuedForce(2).x, 0);
    player->Jump.ForceStop();

    profile->WalkStepForce.RotationForce = {eng::Vector3(100, 0, 0), 1};
    player->Walk.ForceStart();
    player->Velocity.Set(eng::Vector3(0.3f, 0, 0));  // 0.09: too slow for a step kick
    Settle();
    player->MoveCycleEnded.Send();
    EXPECT_EQ(motion->RotationSpring.Velocity(), eng::Vector3(0));
    player->Velocity.Set(eng::Vector3(1, 0, 0));
    player->MoveCycleEnded.Send();
    EXPECT_FLOAT_EQ(motion->RotationSpring.Velocity().x, 1);
    player->Aim.ForceStart();
    // The frame inside Settle lets the handler change from walk to aim, and the reset then removes
    // any kick from that change.
    Settle();
    player->MoveCycleEnded.Send();
    EXPECT_EQ(motion->RotationSpring.Velocity(), eng::Vector3(0)) << "no step kick while aiming";
}

// The springs drive the pivot; the item's pivot position and base offsets place the rig's root.
TEST_F(MotionTest, TheSpringsMoveThePivotUnderTheRoot) {
    eng::Transform* pivot = motion->Pivot();
    eng::Transform* root = motion->Root();
    ASSERT_TRUE(pivot && root);
    EXPECT_EQ(pivot->Parent(), root);
    EXPECT_EQ(motion->Model()->Parent(), pivot);
    EXPECT_NEAR(Length(root->LocalPosition() - profile->GeneralSettings.PivotPosition -
                       profile->GeneralSettings.BasePosOffset),
                0, 1e-5f);
    // The root has moved by the pivot position and base offset, so the model below it must be
    // shifted back by as much to stay at the rig's own position.
    const eng::Vector3 modelWorld = motion->Model()->Position();
    EXPECT_NEAR(glm::length(modelWorld - handler->transform().Position()), 0, 1e-5f)
        << "the arms stay where the rig placed them";
    profile->FallImpact.PositionForce = {eng::Vector3(0, -200, 0), 1};
    player->FallImpact.Send(5);
    Frames(3);
    EXPECT_LT(pivot->LocalPosition().y, -1e-4f) << "the landing shows on the pivot";
    // Takes effect inside the message: the pivot is back at zero and the state is None before
    // another frame runs.
    player->Death.Send();
    EXPECT_EQ(pivot->LocalPosition(), eng::Vector3(0)) << "death puts the hands back";
    EXPECT_EQ(motion->CurrentState(), State::None);
    Frames(1);
    EXPECT_EQ(motion->CurrentState(), State::Idle) << "and the next step picks a state again";
}

TEST(MotionRigTest, AMissingPivotOrModelIsReportedAndStill) {
    struct Case {
        const char* what;
        const char* children;
        const char* error;
    };
    const Case cases[] = {
        {"no pivot", R"([ { "name": "Model" } ])", "You have no pivot under this object"},
        {"no model", R"([ { "name": "Pivot" } ])", "You have no model under this object"},
    };
    for (const Case& c : cases) {
        eng::Engine engine;
        // Has to exist before the scene loads, so that an error logged during loading or the first
        // step is caught.
        eng::LogCapture capture;
        const std::string scene = std::string(R"({"name": "Broken", "objects": [
          { "name": "Player", "components": [ { "type": "Tavrin::Player" } ],
            "children": [ { "name": "Rig",
              "components": [ { "type": "Tavrin::EquipmentHandler" }, { "type": "Tavrin::EquipmentPhysicsHandler" } ],
              "children": )") + c.children +
                                  "} ] } ]}";
        ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "broken.json")) << c.what;
        engine.Step(0.02f);
        auto* motion = eng::GameObject::Find("Rig")->GetComponent<EquipmentPhysicsHandler>();
        EXPECT_FALSE(motion->Enabled()) << c.what;
        EXPECT_TRUE(capture.Contains(c.error)) << c.what;
        // A rig that has switched itself off must still accept a spring reset and a wield. It
        // takes no profile from the bare hands, so Profile stays null.
        motion->ResetSpring();
        eng::GameObject::Find("Rig")->GetComponent<EquipmentHandler>()->WieldItem(nullptr);
        engine.Step(0.02f);
        EXPECT_EQ(motion->Profile(), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace Tavrin::equipment_test
