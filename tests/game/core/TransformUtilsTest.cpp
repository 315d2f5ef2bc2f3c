/*
 * Checks the vector helpers that rotate between local and world space or add random jitter, and
 * the search for a named descendant. The rotation and search tests build small object trees under
 * a live engine, while the jitter test needs only a seeded random generator. Rotated vectors are
 * compared through Near, because their components carry rounding errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Extensions.h"
#include "game/core/Vector3Utils.h"

namespace Tavrin {
namespace {

using eng::Vector3;

bool Near(Vector3 a, Vector3 b) {
    return glm::length(a - b) < 1e-5f;
}

TEST(Vector3Utils, RotationOnlyBothWays) {
    eng::Engine engine;
    auto& parent = eng::CreateObject("Parent");
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    // The scale and the offset are there to be ignored. If the scale counted, the forward vector
    // would come out with length 3 instead of 1.
    parent.transform().SetLocalScale({3, 3, 3});
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& child = eng::CreateObject("Child", &parent);
    // Left-handed, y up: turning 90° about y takes forward (+z) to right (+x).
    EXPECT_TRUE(Near(Vector3Utils::LocalToWorld({0, 0, 1}, child.transform()), {1, 0, 0}));
    EXPECT_TRUE(Near(Vector3Utils::WorldToLocal({1, 0, 0}, child.transform()), {0, 0, 1}));
    const Vector3 v(0.3f, -2, 5);
    EXPECT_TRUE(Near(
        Vector3Utils::WorldToLocal(Vector3Utils::LocalToWorld(v, child.transform()), child.transform()), v));
}

TEST(Vector3Utils, JitterStaysWithinTheRangeOfEachAxis) {
    eng::Random::Seed(8);
    bool xMoved = false;
    for (int i = 0; i < 200; ++i) {
        // Each jitter value is a fraction of its own component: 10 · 0.1 allows 9 to 11, and -10 ·
        // 0.5 allows -15 to -5.
        const Vector3 j = Vector3Utils::JitterVector({10, 10, -10}, 0.1f, 0, 0.5f);
        EXPECT_GE(j.x, 9.0f - 1e-4f);
        EXPECT_LE(j.x, 11.0f + 1e-4f);
        EXPECT_EQ(j.y, 10) << "no jitter on an axis with 0";
        EXPECT_GE(j.z, -15.0f - 1e-4f);
        EXPECT_LE(j.z, -5.0f + 1e-4f);
        xMoved |= j.x != 10;
    }
    // Without this check, a function that returned its input unchanged would pass all the range
    // checks.
    EXPECT_TRUE(xMoved);
}

TEST(Extensions, FindDeepChildPrefersDirectChildrenThenDepthFirst) {
    eng::Engine engine;
    auto& root = eng::CreateObject("Root");
    auto& a = eng::CreateObject("A", &root);
    auto& deepInA = eng::CreateObject("Pivot", &eng::CreateObject("A1", &a));
    auto& b = eng::CreateObject("B", &root);
    auto& inB = eng::CreateObject("Model", &b);
    auto& direct = eng::CreateObject("Model", &root);
    auto& laterPivot = eng::CreateObject("Pivot", &b);
    // B's Model comes earlier in depth-first order, but a direct child of the start wins.
    EXPECT_EQ(Extensions::FindDeepChild(&root.transform(), "Model"), &direct.transform());
    // A's branch is searched to the bottom before B's, so the Pivot three levels down is found
    // ahead of the one two levels down.
    EXPECT_EQ(Extensions::FindDeepChild(&root.transform(), "Pivot"), &deepInA.transform());
    EXPECT_EQ(Extensions::FindDeepChild(&b.transform(), "Model"), &inB.transform());
    EXPECT_EQ(Extensions::FindDeepChild(&root.transform(), "Missing"), nullptr);
    EXPECT_EQ(Extensions::FindDeepChild(nullptr, "Model"), nullptr);
    (void)laterPivot;
}

}  // namespace
}  // namespace Tavrin
