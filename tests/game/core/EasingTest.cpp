/*
 * Checks the easing curves against a table of reference values, then the Easer that moves along a
 * curve as time is added. Interpolate maps a progress p to an eased value, and some curves leave
 * the range 0 to 1 on the way. Easer keeps a progress between 0 and 1, adds each time step divided
 * by the duration, and passes the result through its curve. The later tests cover the limits of
 * that progress and changes made half way.
 */
#include "game/core/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Easer.h"

namespace Tavrin {
namespace {

// Reference values worked out from the curve definitions in double precision, at p = 0.3, 0.7 and 0.95
// (both branches of every in-out curve and the last bounce segment).
TEST(Easing, EveryCurveMatchesItsDefinition) {
    struct Case {
        // The numeric value of the enum, so the table also fixes the numbering that scenes use
        // when they store a function as a number. Row 3, for example, gives 2 * 0.3 * 0.3 = 0.18
        // at 0.3 and 1 - 2 * 0.3 * 0.3 = 0.82 at 0.7.
        int function;
        float at03, at07, at095;
    };
    const Case cases[] = {
        {0, 0.3000000f, 0.7000000f, 0.9500000f},   {1, 0.0900000f, 0.4900000f, 0.9025000f},
        {2, 0.5100000f, 0.9100000f, 0.9975000f},   {3, 0.1800000f, 0.8200000f, 0.9950000f},
        {4, 0.0270000f, 0.3430000f, 0.8573750f},   {5, 0.6570000f, 0.9730000f, 0.9998750f},
        {6, 0.1080000f, 0.8920000f, 0.9995000f},   {7, 0.0081000f, 0.2401000f, 0.8145062f},
        {8, 0.7599000f, 0.9919000f, 0.9999938f},   {9, 0.0648000f, 0.9352000f, 0.9999500f},
        {10, 0.0024300f, 0.1680700f, 0.7737809f},  {11, 0.8319300f, 0.9975700f, 0.9999997f},
        {12, 0.0388800f, 0.9611200f, 0.9999950f},  {13, 0.1089935f, 0.5460095f, 0.9215409f},
        {14, 0.4539905f, 0.8910065f, 0.9969173f},  {15, 0.2061074f, 0.7938926f, 0.9938442f},
        {16, 0.0460608f, 0.2858572f, 0.6877501f},  {17, 0.7141428f, 0.9539392f, 0.9987492f},
        {18, 0.1000000f, 0.9000000f, 0.9974937f},  {19, 0.0078125f, 0.1250000f, 0.7071068f},
        {20, 0.8750000f, 0.9921875f, 0.9986189f},  {21, 0.0312500f, 0.9687500f, 0.9990234f},
        {22, -0.0012221f, 0.1234610f, 0.3694628f}, {23, 0.8765389f, 1.0012222f, 0.9988224f},
        {24, -0.0096568f, 1.0096568f, 0.9991299f}, {25, -0.2157051f, -0.2233119f, 0.7087623f},
        {26, 1.2233119f, 1.2157051f, 1.0076967f},  {27, -0.1773170f, 1.1773170f, 1.0149508f},
        {28, 0.0832500f, 0.3193750f, 0.9810937f},  {29, 0.6806250f, 0.9167500f, 0.9730000f},
        {30, 0.0540000f, 0.9460000f, 0.9999996f},
    };
    for (const auto& c : cases) {
        const auto f = static_cast<EasingFunction>(c.function);
        EXPECT_NEAR(Easing::Interpolate(0.3f, f), c.at03, 2e-6) << "function " << c.function;
        EXPECT_NEAR(Easing::Interpolate(0.7f, f), c.at07, 2e-6) << "function " << c.function;
        EXPECT_NEAR(Easing::Interpolate(0.95f, f), c.at095, 2e-6) << "function " << c.function;
        // Every curve starts at 0 and ends at 1.
        EXPECT_NEAR(Easing::Interpolate(0, f), 0, 1e-6) << "function " << c.function;
        EXPECT_NEAR(Easing::Interpolate(1, f), 1, 1e-6) << "function " << c.function;
    }
}

TEST(Easing, ExponentialEndsAreExact) {
    // The plain formula 2^(10 * (p - 1)) gives about 0.001 at p = 0, so the ends need their own
    // handling to be exact.
    EXPECT_EQ(Easing::ExponentialEaseIn(0), 0);
    EXPECT_EQ(Easing::ExponentialEaseOut(1), 1);
    EXPECT_EQ(Easing::ExponentialEaseInOut(0), 0);
    EXPECT_EQ(Easing::ExponentialEaseInOut(1), 1);
}

TEST(Easing, UnknownFunctionsAreLinear) {
    // The table covers 0 to 30; these values lie just below, just above and far outside it, and
    // each returns p unchanged.
    for (int f : {-1, 31, 1000})
        EXPECT_EQ(Easing::Interpolate(0.3f, static_cast<EasingFunction>(f)), 0.3f) << f;
}

TEST(Easer, ReachesOneAfterItsDurationAndStays) {
    Easer e(EasingFunction::QuadraticEaseIn, 0.5f);
    EXPECT_EQ(e.InterpolatedValue(), 0);
    EXPECT_EQ(e.Duration(), 0.5f);
    float v = 0;
    // Five steps of 0.1 add up to the duration of 0.5, but rounding may leave the sum slightly off
    // 1, hence the tolerance. The next step passes the end and is clamped, so from there the
    // comparison is exact.
    for (int i = 0; i < 5; ++i) v = e.Advance(0.1f);
    EXPECT_NEAR(v, 1, 1e-5);
    EXPECT_EQ(e.Advance(0.1f), 1);
    EXPECT_EQ(e.Advance(10), 1);
    EXPECT_EQ(e.InterpolatedValue(), 1);

    e.Reset();
    EXPECT_EQ(e.InterpolatedValue(), 0);
    EXPECT_NEAR(e.Advance(0.25f), 0.25f, 1e-6) << "half way on a quadratic curve";
    EXPECT_EQ(e.Advance(-10), 0) << "time is clamped at 0";
}

TEST(Easer, ChangingTheDurationChangesTheSpeed) {
    Easer e(EasingFunction::Linear, 1);
    EXPECT_NEAR(e.Advance(0.1f), 0.1f, 1e-6);
    e.SetDuration(0.2f);
    // Progress is kept as a fraction and not as seconds: 0.1 is already done, and 0.1 / 0.2 adds
    // 0.5, giving 0.6. Stored seconds would give 0.2 / 0.2 = 1 instead.
    EXPECT_NEAR(e.Advance(0.1f), 0.6f, 1e-6);
    e.SetFunction(EasingFunction::QuadraticEaseIn);
    // A zero step leaves the progress at 0.6 and evaluates it on the new curve: 0.6 * 0.6 = 0.36.
    EXPECT_NEAR(e.Advance(0), 0.36f, 1e-6);
}

TEST(Easer, AZeroDurationEasesAtOnceInsteadOfGivingNaN) {
    for (float d : {0.0f, -1.0f}) {
        Easer e(EasingFunction::CubicEaseOut, d);
        // The hardest input: a zero step over a zero duration would be 0 / 0, which is NaN. A
        // duration of zero or below has to count as finished before any division.
        EXPECT_EQ(e.Advance(0), 1) << d;
        EXPECT_EQ(e.Advance(0.02f), 1) << d;
        EXPECT_FALSE(std::isnan(e.InterpolatedValue())) << d;
    }
}

}  // namespace
}  // namespace Tavrin
