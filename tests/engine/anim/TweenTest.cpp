/*
 * Checks easing functions and the tweens that use them to move, rotate and scale objects or feed
 * values to a callback. Tweens are created through static calls and then advance only as the
 * fixture's engine is stepped, so each test alternates between running some frames and looking at
 * the state. Expected midpoints come from the easing values, while end points are often compared
 * exactly. Delays, cancelling, destroyed targets and the time scale are covered in the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"

namespace {
using eng::Ease;
using eng::Tween;
using eng::Vector3;

// Twenty frames per second: half a second is 10 steps, which puts a frame exactly at the halfway
// point of a one second tween.
constexpr float kDt = 0.05f;

// Each test gets a new fixture and so its own engine, with no tweens carried over from the test
// before.
class TweenTest : public ::testing::Test {
protected:
    // Adding 0.5 rounds to the nearest frame count. A quotient such as 0.35 / 0.05 may land just
    // below 7, and plain truncation would then lose a frame.
    void RunFor(float seconds, float dt = kDt) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    eng::Engine engine;
};

TEST(Ease, ValuesAtTheEndsAndHalfway) {
    // Expected progress at t=0.5 and t=0.25. For OutExpo these are 1 - 2^-5 = 0.96875 and 1 -
    // 2^-2.5 = 0.8232233; OutBack and Spring exceed 1 at the half because they overshoot.
    struct Case {
        Ease ease;
        float half, quarter;
    };
    // Hand-worked values of the standard curves.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.25f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::OutQuad, 0.75f, 0.4375f},
        {Ease::InOutSine, 0.5f, 0.1464466f},
        {Ease::OutExpo, 0.96875f, 0.8232233f},
        {Ease::InCirc, 0.1339746f, 0.0317542f},
        {Ease::OutBack, 1.0876975f, 0.8174097f},
        {Ease::Spring, 1.0510158f, 0.6633367f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(eng::EaseValue(c.ease, 0), 0) << static_cast<int>(c.ease);
        // The end gets a small tolerance, as some curves reach 1 only through rounded arithmetic.
        EXPECT_NEAR(eng::EaseValue(c.ease, 1), 1, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.25f), c.quarter, 1e-5f) << static_cast<int>(c.ease);
    }
    EXPECT_EQ(eng::EaseFromName("easeOutExpo"), Ease::OutExpo);
    EXPECT_EQ(eng::EaseFromName("spring"), Ease::Spring);
    // An unknown name yields an empty result rather than a default ease.
    EXPECT_FALSE(eng::EaseFromName("wobble"));
}

// One object per ease, all moving from x=0 to x=10, so progress p shows up as x = 10p.
TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactly) {
    const Ease eases[] = {Ease::Linear, Ease::OutExpo, Ease::OutBack,
                          Ease::InCirc, Ease::Spring,  Ease::InOutSine};
    std::vector<eng::GameObject*> objs;
    for (Ease e : eases) {
        auto& o = eng::CreateObject("Box");
        o.transform().SetPosition({0, 1, 0});
        Tween::Move(o, {10, 1, 0}, 1.0f).SetEase(e);
        objs.push_back(&o);
    }
    // Halfway through, OutBack should be near 10.877, past the target, so progress must not be
    // clamped to 1.
    RunFor(0.5f);
    for (size_t i = 0; i < objs.size(); ++i)
        EXPECT_NEAR(objs[i]->transform().Position().x, 10 * eng::EaseValue(eases[i], 0.5f), 1e-3f) << i;
    RunFor(0.5f);
    // Exact equality: the last frame has to land on the target itself, whatever rounding the ease
    // or the summed frame times bring.
    for (auto* o : objs) EXPECT_EQ(o->transform().Position(), Vector3(10, 1, 0));
    RunFor(0.5f);
    for (auto* o : objs) EXPECT_EQ(o->transform().Position(), Vector3(10, 1, 0)) << "and stays";
    // Finished tweens must leave the runner, or they would pile up over a long session.
    EXPECT_EQ(engine.GetSubsystem<eng::TweenRunner>().Count(), 0u);
}

TEST_F(TweenTest, LocalAndWorldMovesRotationsAndScale) {
    auto& parent = eng::CreateObject("Parent");
    // The offset of 100 makes local and world targets differ, so mixing up the two spaces fails
    // clearly.
    parent.transform().SetPosition({100, 0, 0});
    auto& local = eng::CreateObject("Local", &parent);
    auto& world = eng::CreateObject("World", &parent);
    auto& lever = eng::CreateObject("Lever");
    auto& knob = eng::CreateObject("Knob");
    knob.transform().SetLocalEulerAngles({0, 350, 0});
    auto& icon = eng::CreateObject("Icon");
    Tween::MoveLocal(local, {0, 2, 0}, 0.5f);
    Tween::Move(world, {0, 2, 0}, 0.5f);
    Tween::Rotate(lever, {0, 0, 30}, 0.5f);
    Tween::RotateLocal(knob, {0, 10, 0}, 0.5f);
    // Lasts twice as long as the others, so it is at its halfway point when they finish.
    Tween::Scale(icon, {3, 3, 1}, 1.0f).SetEase(Ease::OutExpo);
    RunFor(0.25f);
    // Half of the 30 degrees, as a tween without SetEase runs linearly.
    EXPECT_NEAR(lever.transform().EulerAngles().z, 15, 1e-3f);
    EXPECT_LT(eng::Quat::Angle(knob.transform().LocalRotation(), eng::Quat::Identity()), 1e-2f)
        << "350 -> 10 via 0";
    RunFor(0.25f);
    // A local target of x=0 leaves the child at its parent's 100 in world space.
    EXPECT_NEAR(local.transform().Position().x, 100, 1e-4f);
    EXPECT_NEAR(local.transform().LocalPosition().y, 2, 1e-6f);
    // The world move reaches x=0 in spite of the parent, which means a local x of -100.
    EXPECT_NEAR(world.transform().Position().x, 0, 1e-4f);
    EXPECT_NEAR(lever.transform().EulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(knob.transform().LocalEulerAngles().y, 10, 1e-3f);
    EXPECT_NEAR(icon.transform().LocalScale().x, 1 + 2 * 0.96875f, 1e-4f);
    RunFor(0.5f);
    EXPECT_EQ(icon.transform().LocalScale(), Vector3(3, 3, 1));
}

TEST_F(TweenTest, DelayFromAndCompletion) {
    auto& o = eng::CreateObject("Key");
    // The object already stands at the target, so any movement seen below comes from SetFrom.
    o.transform().SetPosition({5, 5, 0});
    int done = 0;
    auto h =
        Tween::Move(o, {5, 5, 0}, 0.5f).SetFrom(Vector3(0, 0, 0)).SetDelay(1).OnComplete([&] { ++done; });
    EXPECT_EQ(o.transform().Position(), Vector3(0, 0, 0)) << "a start point given is taken at once";
    RunFor(0.9f);
    EXPECT_EQ(o.transform().Position(), Vector3(0, 0, 0));
    EXPECT_TRUE(h.IsActive());
    RunFor(0.35f);
    // 0.9 + 0.35 = 1.25 seconds have passed; less the delay of 1, that is 0.25 of 0.5 seconds, or
    // half of the way to 5.
    EXPECT_NEAR(o.transform().Position().x, 2.5f, 1e-3f);
    EXPECT_EQ(done, 0);
    RunFor(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.transform().Position(), Vector3(5, 5, 0));
    EXPECT_FALSE(h.IsActive());
    RunFor(1.0f);
    // Completion fires once and is not repeated on later frames.
    EXPECT_EQ(done, 1);
    h.SetDelay(3).OnComplete([&] { done = 100; });  // harmless on a finished tween
    RunFor(0.5f);
    EXPECT_EQ(done, 1);
}

// A 0.1 second tween takes two frames here. The second tween reports negated values, so the sign
// in seen tells which of the two made the call.
TEST_F(TweenTest, StartsOnTheNextFrameAndChainsFromCallbacks) {
    auto& o = eng::CreateObject("Panel");
    std::vector<float> seen;
    Tween::Value(0.f, 1.f, 0.1f, [&](float v) { seen.push_back(v); }).OnComplete([&] {
        Tween::Value(1.f, 0.f, 0.1f, [&](float v) { seen.push_back(-v); });
    });
    // Creating a tween does not call the setter; the first value arrives with the next step.
    EXPECT_TRUE(seen.empty());
    engine.Step(kDt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-5f);
    engine.Step(kDt);
    // Also shows that the tween created in the completion callback does not run within the same
    // step, since its value would then be last.
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    engine.Step(kDt);
    // The chained tween has gone one frame, from 1 to 0.5, with no idle frame in between.
    EXPECT_NEAR(seen.back(), -0.5f, 1e-5f);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(seen.back(), -0.0f);
    (void)o;
}

TEST_F(TweenTest, ValueTweensForInterfaceRectangles) {
    auto& rect = eng::CreateObject("KeyIcon");
    eng::Vector2 anchored{0, 0};
    // Passing an object first ties the tween to it, although the values go only to the callback.
    Tween::Value(rect, eng::Vector2(-300, 200), eng::Vector2(0, 0), 0.5f,
                 [&](eng::Vector2 v) { anchored = v; })
        .SetEase(Ease::OutExpo)
        .SetDelay(1);
    RunFor(1.25f);
    // 1.25 seconds less the delay is half the duration, so x is -300 + 290.625 = -9.375 and y is
    // 200 - 193.75 = 6.25.
    EXPECT_NEAR(anchored.x, -300 + 300 * 0.96875f, 1e-2f);
    EXPECT_NEAR(anchored.y, 200 - 200 * 0.96875f, 1e-2f);
    RunFor(0.25f);
    EXPECT_EQ(anchored, eng::Vector2(0, 0));
}

TEST_F(TweenTest, CancelStopsWhereItIs) {
    auto& a = eng::CreateObject("A");
    auto& b = eng::CreateObject("B");
    bool completed = false;
    auto ha = Tween::Move(a, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tween::Move(b, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tween::Scale(b, {2, 2, 2}, 1.0f);
    RunFor(0.5f);
    // The handle stops this one tween, while Tween::Cancel below takes the object and ends both
    // its move and its scale.
    ha.Cancel();
    EXPECT_TRUE(Tween::IsTweening(b));
    Tween::Cancel(b);
    EXPECT_FALSE(Tween::IsTweening(b));
    RunFor(1.0f);
    // Cancelled tweens neither jump to the target nor return to the start: half of 10 is 5, and
    // scale stays at 1 + 0.5.
    EXPECT_NEAR(a.transform().Position().x, 5, 1e-3f);
    EXPECT_NEAR(b.transform().Position().x, 5, 1e-3f);
    EXPECT_NEAR(b.transform().LocalScale().x, 1.5f, 1e-3f);
    // Cancelling does not count as completing, so neither callback runs.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ha.IsActive());
}

// Destroying an object ends its tweens without further value calls and without completion, so
// callbacks are not run on behalf of an object that is gone.
TEST_F(TweenTest, DestroyedTargetsStopSilently) {
    auto& mover = eng::CreateObject("Mover");
    auto& owner = eng::CreateObject("Owner");
    int calls = 0, completions = 0;
    Tween::Move(mover, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween::Value(owner, 0.f, 1.f, 1.0f, [&](float) { ++calls; }).OnComplete([&] { ++completions; });
    RunFor(0.5f);
    // Taken just before the objects are destroyed, so that one extra call would show.
    const int before = calls;
    eng::Destroy(mover);
    eng::Destroy(owner);
    RunFor(1.0f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.GetSubsystem<eng::TweenRunner>().Count(), 0u);
}

TEST_F(TweenTest, GameTimeAndRealTime) {
    auto& scaled = eng::CreateObject("Scaled");
    auto& real = eng::CreateObject("Real");
    Tween::Move(scaled, {1, 0, 0}, 1.0f);
    Tween::Move(real, {1, 0, 0}, 1.0f).SetIgnoreTimeScale();
    // Scale 0 stops game time while the engine still steps, as in a pause menu.
    eng::Time::SetScale(0);
    RunFor(0.5f);
    EXPECT_EQ(scaled.transform().Position().x, 0) << "paused";
    EXPECT_NEAR(real.transform().Position().x, 0.5f, 1e-3f);
    eng::Time::SetScale(1);
    RunFor(0.5f);
    EXPECT_NEAR(scaled.transform().Position().x, 0.5f, 1e-3f);
    // The real-time tween has had its full second, 0.5 paused and 0.5 running, while the scaled
    // one has counted only the second half.
    EXPECT_EQ(real.transform().Position().x, 1);

    bool fired = false;
    // A delay has no target and exists for its callback. 0.3 seconds is 6 frames: the check after
    // 5 must find it waiting, and the one after 7 leaves a frame of slack for rounding.
    Tween::Delay(0.3f).OnComplete([&] { fired = true; });
    RunFor(0.25f);
    EXPECT_FALSE(fired);
    RunFor(0.1f);
    EXPECT_TRUE(fired);
}

}  // namespace
