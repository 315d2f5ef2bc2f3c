/*
 * Checks the impulses a camera shake gives to its position and rotation springs, by setting the
 * game clock by hand and comparing the springs' velocity with sums worked out in the test. The
 * springs do not move on their own, so an update's push stays in the velocity and can be added up.
 * The last test draws many shakes to measure how their random signs fall.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Spring.h"
#include "game/player/CameraShake.h"
#include "game/player/CameraShakeSettings.h"
#include "tests/game/core/TestClock.h"

namespace Tavrin {
namespace {

using eng::Vector3;

// Springs that neither pull nor brake, so their velocity is the sum of the impulses they got.
struct FreeSprings {
    Spring position{Spring::Type::DontUpdate, nullptr, Vector3(0)};
    Spring rotation{Spring::Type::DontUpdate, nullptr, Vector3(0)};
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(CameraShakeTest, PushesWithABackwardPhaseThatDecaysToNothingOverItsDuration) {
    eng::Engine engine;
    test::SetGameTime(10);
    CameraShakeSettings settings;
    settings.PositionAmplitude = Vector3(1, 2, 3);
    settings.RotationAmplitude = Vector3(4, 5, 6);
    settings.Duration = 2;
    settings.Speed = 1;
    FreeSprings s;
    CameraShake shake(settings, s.position, s.rotation, 0.5f);
    // The signs are random for each shake, so the expected sums use those this one drew.
    const Vector3 sign(shake.XSign(), shake.YSign(), shake.ZSign());
    EXPECT_FLOAT_EQ(shake.EndTime(), 12);

    // Phase a = time left x speed; the default decay is 1 - 3t^2 + 2t^3 of the life gone.
    struct Step {
        float now;
        float a;
        float decay;
    };
    // At 11 half the life is gone: a = (12 - 11) * 1 = 1 and decay = 1 - 0.75 + 0.25 = 0.5. At 12
    // the decay is 0, yet the shake is not done: the end time itself still counts as running.
    const Step steps[] = {{10, 2, 1}, {11, 1, 0.5f}, {12, 0, 0}};
    Vector3 pos(0), rot(0);
    for (const Step& st : steps) {
        test::SetGameTime(st.now);
        ASSERT_FALSE(shake.IsDone()) << st.now;
        shake.Update();
        // The y axis takes the cosine, so it starts backward: cos(2) is about -0.42 while sin(2)
        // is about 0.91.
        const Vector3 wave(std::sin(st.a), std::cos(st.a), std::sin(st.a));
        // 0.5 is the scale given to the constructor. The sums grow over the steps, as the
        // velocities do.
        pos += 0.5f * settings.PositionAmplitude * sign * wave * st.decay;
        rot += 0.5f * settings.RotationAmplitude * sign * wave * st.decay;
        ExpectNear(s.position.Velocity(), pos, "position");
        ExpectNear(s.rotation.Velocity(), rot, "rotation");
    }
    test::SetGameTime(12.01f);
    EXPECT_TRUE(shake.IsDone());
    // An update after the end must add nothing, so the old sum still holds.
    shake.Update();
    ExpectNear(s.position.Velocity(), pos, "after the end");
}

TEST(CameraShakeTest, AShakeWithoutDurationEndsWithoutNaN) {
    eng::Engine engine;
    test::SetGameTime(5);
    CameraShakeSettings settings;
    settings.PositionAmplitude = Vector3(1);
    // The share of life gone would be 0 / 0 here. The phase is 0 too, where the cosine is 1, so a
    // decay other than 0 would show up on y.
    settings.Duration = 0;
    FreeSprings s;
    CameraShake shake(settings, s.position, s.rotation, 1);
    shake.Update();
    const Vector3 v = s.position.Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(v, Vector3(0));
}

TEST(CameraShakeTest, TheThreeSignsAreDrawnApartAndLeanToMinusOne) {
    eng::Engine engine;
    eng::Random::Seed(11);
    test::SetGameTime(1);
    CameraShakeSettings settings;
    FreeSprings s;
    // With this many draws the standard error is about 0.0035, so the tolerance of 0.012 is a
    // little over three of them. The fixed seed makes the result repeatable.
    constexpr int kDraws = 20000;
    int minusX = 0, minusY = 0, minusZ = 0, minusXY = 0;
    for (int i = 0; i < kDraws; ++i) {
        CameraShake shake(settings, s.position, s.rotation, 1);
        minusX += shake.XSign() < 0;
        minusY += shake.YSign() < 0;
        minusZ += shake.ZSign() < 0;
        minusXY += shake.XSign() < 0 && shake.YSign() < 0;
        ASSERT_EQ(std::fabs(shake.XSign()), 1);
    }
    // 51 of 100 draws give -1, for each sign on its own.
    EXPECT_NEAR(minusX / double(kDraws), 0.51, 0.012);
    EXPECT_NEAR(minusY / double(kDraws), 0.51, 0.012);
    EXPECT_NEAR(minusZ / double(kDraws), 0.51, 0.012);
    // Independent signs are both negative in 0.51 * 0.51 = 0.26 of the draws; one sign shared by x
    // and y would give 0.51.
    EXPECT_NEAR(minusXY / double(kDraws), 0.51 * 0.51, 0.012);
}

}  // namespace
}  // namespace Tavrin
