/*
 * Checks keyframe curves for numbers and rotations, and the reading of animation clips from JSON.
 * The curve tests build curves in code and compare sampled values with known results, while the
 * clip tests start from JSON text and inspect either the clip that comes back or the messages left
 * in the load context. Much of the work is table driven, so a new situation is usually a new row
 * rather than a new test. The clip tests sample the parsed curves through the same Evaluate calls
 * that the curve tests cover on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/RotationCurve.h"
#include "engine/scene/Resources.h"

namespace {
using eng::CurveInterpolation;
using eng::Keyframe;
using eng::KeyframeCurve;

// One row of the table below. The name is printed on failure, since the loop would otherwise not
// show which curve went wrong.
struct CurveCase {
    const char* name;
    std::vector<Keyframe> keys;
    CurveInterpolation mode;
    std::vector<std::pair<float, float>> samples;  // time, expected value
};

TEST(KeyframeCurve, ValuesAtKeyTimesAndBetween) {
    // NaN in a key's last two members marks a tangent as not authored, so a smooth curve must work
    // out the slope itself.
    const float nan = NAN;
    // Smooth rows are cubic Hermite values. With flat ends, t=0.25 gives 3*0.0625 - 2*0.015625 =
    // 0.15625. For keys 0, 1, 3 the middle slope is (3-0)/(2-0) = 1.5 and the end slopes are 0, so
    // t=0.5 gives 0.5 - 0.125*1.5 = 0.3125 and t=1.5 gives 2 + 0.125*1.5 = 2.1875. A peak gets
    // slope 0, and authored tangents of 1 between (0,0) and (1,1) reduce to a straight line.
    const std::vector<CurveCase> cases = {
        {"linear, held outside the keys",
         {{0, 0, nan, nan}, {1, 10, nan, nan}, {3, -10, nan, nan}},
         CurveInterpolation::Linear,
         {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {2, 0}, {3, -10}, {4, -10}}},
        {"constant steps at each key",
         {{0, 0, nan, nan}, {1, 5, nan, nan}, {2, 7, nan, nan}},
         CurveInterpolation::Constant,
         {{0, 0}, {0.99f, 0}, {1, 5}, {1.5f, 5}, {2, 7}}},
        {"smooth between two keys eases in and out",
         {{0, 0, nan, nan}, {1, 1, nan, nan}},
         CurveInterpolation::Smooth,
         {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}}},
        {"smooth peak stays flat (no overshoot)",
         {{0, 0, nan, nan}, {1, 1, nan, nan}, {2, 0, nan, nan}},
         CurveInterpolation::Smooth,
         {{0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}}},
        {"smooth through a rising key uses the neighbours' slope",
         {{0, 0, nan, nan}, {1, 1, nan, nan}, {2, 3, nan, nan}},
         CurveInterpolation::Smooth,
         {{0.5f, 0.3125f}, {1, 1}, {1.5f, 2.1875f}}},
        {"smooth with authored tangents",
         {{0, 0, 1, 1}, {1, 1, 1, 1}},
         CurveInterpolation::Smooth,
         {{0.25f, 0.25f}, {0.5f, 0.5f}}},
        {"two keys at one time: the later wins from then on",
         {{0, 0, nan, nan}, {1, 0, nan, nan}, {1, 5, nan, nan}, {2, 5, nan, nan}},
         CurveInterpolation::Linear,
         {{0.999f, 0}, {1, 5}, {1.5f, 5}}},
        {"single key", {{0.5f, 3, nan, nan}}, CurveInterpolation::Smooth, {{0, 3}, {1, 3}}},
    };
    for (const auto& c : cases) {
        KeyframeCurve curve(c.keys, c.mode);
        // Samples include times at the keys and, in some rows, before the first or after the last,
        // where the end value is held.
        for (auto [t, v] : c.samples) EXPECT_NEAR(curve.Evaluate(t), v, 1e-5f) << c.name << " at t=" << t;
    }
}

// Rotations take the shorter arc when interpolated and jump at the key time when constant.
TEST(RotationCurve, SlerpsTheShortWayAndSteps) {
    eng::RotationCurve slerp({{0, eng::Quat::Euler(0, 0, 0)}, {1, eng::Quat::Euler(0, 90, 0)}},
                             CurveInterpolation::Linear);
    EXPECT_NEAR(eng::Quat::ToEuler(slerp.Evaluate(0.5f)).y, 45, 1e-3f);
    // Time 2 lies past the last key, so the final rotation is held instead of extrapolated to 180.
    EXPECT_NEAR(eng::Quat::ToEuler(slerp.Evaluate(2)).y, 90, 1e-3f);
    // 350 -> 10 goes through 0, not 180.
    eng::RotationCurve wrap({{0, eng::Quat::Euler(0, 350, 0)}, {1, eng::Quat::Euler(0, 10, 0)}},
                            CurveInterpolation::Linear);
    // The midpoint of the 20 degree arc is the identity; averaging the raw angles would give (350
    // + 10) / 2 = 180.
    EXPECT_LT(eng::Quat::Angle(wrap.Evaluate(0.5f), eng::Quat::Identity()), 1e-2f);
    eng::RotationCurve step({{0, eng::Quat::Euler(0, 0, 0)}, {1, eng::Quat::Euler(0, 90, 0)}},
                            CurveInterpolation::Constant);
    // At 0.9 the second key has not been reached, so the first rotation still holds in full.
    EXPECT_LT(eng::Quat::Angle(step.Evaluate(0.9f), eng::Quat::Identity()), 1e-3f);
}

// Covers both key forms, arrays and objects, and number, vector, boolean and quaternion values in
// one clip. The indices below follow file order, with localPosition taking slots 1 to 3.
TEST(AnimationClipFile, ReadsPropertiesKeysAndEvents) {
    auto clip = animtest::ClipFrom(R"({
      "loop": true,
      "curves": [
        { "path": "Door/Hinge", "property": "localEulerAngles.y", "interpolation": "smooth", "keys": [[0, 0], [2, 90]] },
        { "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 2, 3]]] },
        { "path": "./Lamp", "property": "test::Glow.intensity", "keys": [ {"time": 0, "value": 1}, {"time": 1, "value": 0} ] },
        { "path": "Lamp", "property": "active", "keys": [[0, true], [1.5, false]] },
        { "path": "Lid", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 0.7071068, 0, 0.7071068]]] }
      ],
      "events": [ { "time": 1.5, "method": "Late" }, { "time": 0.5, "method": "Early" } ] })");
    // Must be an ASSERT, because the lines below dereference the clip.
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loop);
    // The 2 comes from the hinge's last key, which is later than the last event at 1.5.
    EXPECT_FLOAT_EQ(clip->length, 2);    // the last key or event when not given
    ASSERT_EQ(clip->curves.size(), 7u);  // the position vector becomes three curves
    EXPECT_EQ(clip->curves[0].path, "Door/Hinge");
    EXPECT_EQ(clip->curves[0].property, eng::AnimProperty::EulerY);
    EXPECT_EQ(clip->curves[3].property, eng::AnimProperty::PositionZ);
    // Slot 3 is the z part of localPosition, so at time 1 it reads the third number of [1, 2, 3].
    EXPECT_FLOAT_EQ(clip->curves[3].curve.Evaluate(1), 3);
    // The leading "./" is dropped, so both spellings of the path name the same object.
    EXPECT_EQ(clip->curves[4].path, "Lamp");
    EXPECT_EQ(clip->curves[4].property, eng::AnimProperty::Field);
    // A property that is not built in is split at the dot into a component type and a field.
    EXPECT_EQ(clip->curves[4].componentType, "test::Glow");
    EXPECT_EQ(clip->curves[4].field, "intensity");
    EXPECT_EQ(clip->curves[5].property, eng::AnimProperty::Active);
    // The file names no interpolation here; an on/off property steps by default, as there is
    // nothing between true and false.
    EXPECT_EQ(clip->curves[5].curve.Interpolation(), CurveInterpolation::Constant);
    EXPECT_EQ(clip->curves[6].property, eng::AnimProperty::Rotation);
    // A rotation is sampled through its own member, not through curve. The quaternion is in x, y,
    // z, w order: 0.7071068 is the sine and cosine of 45, half of 90 degrees.
    EXPECT_NEAR(eng::Quat::ToEuler(clip->curves[6].rotation.Evaluate(1)).y, 90, 1e-3f);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].method, "Early");  // sorted by time
    // The clip loops with length 2, so 2.5 wraps to 0.5.
    EXPECT_FLOAT_EQ(clip->ClipTime(2.5f), 0.5f);
}

TEST(AnimationClipFile, ReportsEveryProblemWithItsPlace) {
    // A faulty clip paired with text that identifies its error; matching only a part leaves the
    // rest of the wording free to change.
    struct Bad {
        const char* json;
        const char* expect;  // part of the message
    };
    // The 1e39 rows are valid JSON numbers but exceed the largest float, about 3.4e38, so they
    // have to be rejected when narrowed rather than turn into infinity.
    const Bad cases[] = {
        {R"({ "curves": [ { "property": "localPositon.x", "keys": [[0, 1]] } ] })", "unknown property"},
        {R"({ "curves": [ { "property": "test::Glow.brightness", "keys": [[0, 1]] } ] })",
         "has no field brightness"},
        {R"({ "curves": [ { "property": "eng::Nothing.x", "keys": [[0, 1]] } ] })", "unknown component type"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [[1, 1], [0, 2]] } ] })", "time order"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [] } ] })", "non-empty array of keys"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [[0, "big"]] } ] })", "expected a number"},
        {R"({ "curves": [ { "property": "localScale", "keys": [[0, 1]] } ] })", "[x, y, z]"},
        {R"({ "curves": [ { "property": "localScale.x", "interpolation": "cubic", "keys": [[0, 1]] } ] })",
         "interpolation"},
        {R"({ "length": 1, "events": [ { "time": 2, "method": "Late" } ] })", "outside the clip"},
        {R"({ "events": [ { "time": 0.5 } ] })", "expected an event"},
        {R"({ "lenght": 1 })", "lenght: unknown field"},
        {R"({ "length": -1 })", "0 or more"},
        {R"({ "length": 1e39 })", "0 or more"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [[1e39, 1]] } ] })",
         "keys[0]: 1e+39 is beyond a float's range"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [ { "time": 0, "value": -1e300 } ] } ] })",
         "keys[0]: -1e+300 is beyond a float's range"},
        {R"({ "curves": [ { "property": "localScale.x", "keys": [ { "time": 0, "value": 1, "inTangent": 1e39 } ] } ] })",
         "inTangent: 1e+39 is beyond a float's range"},
        {R"({ "curves": [ { "property": "localScale", "keys": [[0, [1, 1e39, 1]]] } ] })",
         "keys[0]: 1e+39 is beyond a float's range"},
        {R"({ "events": [ { "time": 1e39, "method": "Late" } ] })",
         "events[0]: 1e+39 is beyond a float's range"},
    };
    for (const auto& c : cases) {
        auto j = eng::Resources::ParseJson(c.json);
        // The text itself must parse, so that the error under test comes from reading the clip and
        // not from JSON syntax.
        ASSERT_TRUE(j) << c.json;
        eng::LoadContext ctx;
        ctx.file = "clip.json";
        // The result is ignored on purpose: what counts is what was added to ctx.errors.
        eng::AnimationClip::FromJson(*j, ctx);
        ASSERT_FALSE(ctx.errors.empty()) << c.json;
        // Only the first message is compared, so a new row should have its intended problem
        // reported first.
        EXPECT_NE(ctx.errors.front().find(c.expect), std::string::npos) << ctx.errors.front();
        // rfind with position 0 is a starts-with test: each message must begin with the file name
        // set above.
        EXPECT_EQ(ctx.errors.front().rfind("clip.json", 0), 0u) << ctx.errors.front();
    }
}

}  // namespace
