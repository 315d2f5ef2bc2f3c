/*
 * Covers the small helpers: the typed lists, colour to hex conversion and the cleaning of NaN from
 * vectors. The element type of each list is checked at compile time, so a wrong one stops the
 * build. The behaviour the lists share through ReorderableList is then tested at run time on
 * integer, string and bool lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/AudioClipList.h"
#include "game/core/BooleanList.h"
#include "game/core/ColorUtils.h"
#include "game/core/FloatList.h"
#include "game/core/IntegerList.h"
#include "game/core/ItemDescriptionList.h"
#include "game/core/ItemGeneratorList.h"
#include "game/core/MATH_UTILS.h"
#include "game/core/ParticleSystemList.h"
#include "game/core/PooledObjectList.h"
#include "game/core/QuaternionList.h"
#include "game/core/RectTransformList.h"
#include "game/core/StringList.h"
#include "game/core/TextureList.h"
#include "game/core/TransformList.h"
#include "game/core/Vector2List.h"
#include "game/core/Vector3List.h"

namespace Tavrin {
namespace {

// Every typed list stores what the scene expects (the item and pool lists hold types declared elsewhere).
template <class L, class E>
constexpr bool kHolds = std::is_same_v<typename L::value_type, E>&& std::is_base_of_v<ReorderableList<E>, L>;
// Both the value type and the base class must match. Scene objects are held as eng::Ref, which
// does not own them, while textures and audio clips are held by shared pointer. Changing an
// element type means changing this table as well.
static_assert(kHolds<BooleanList, bool> && kHolds<IntegerList, std::int32_t> && kHolds<FloatList, float> &&
              kHolds<StringList, std::string> && kHolds<Vector2List, eng::Vector2> &&
              kHolds<Vector3List, eng::Vector3> && kHolds<QuaternionList, eng::Quaternion> &&
              kHolds<TransformList, eng::Ref<eng::Transform>> &&
              kHolds<RectTransformList, eng::Ref<eng::UiRect>> &&
              kHolds<TextureList, std::shared_ptr<eng::Texture>> &&
              kHolds<AudioClipList, std::shared_ptr<eng::AudioClip>> &&
              kHolds<ParticleSystemList, eng::Ref<eng::ParticleSystem>> &&
              kHolds<PooledObjectList, eng::Ref<PoolableObject>> &&
              kHolds<ItemGeneratorList, ItemGenerator> && kHolds<ItemDescriptionList, ItemDescription>);

TEST(ColorUtils, RedGreenBlueAsUpperCaseHex) {
    struct Case {
        eng::Color32 color;
        const char* hex;
    };
    // Alpha is left out, so the 7 in the first case has no effect. Each channel takes two digits:
    // 16 becomes 10 and 0 becomes 00.
    const Case cases[] = {
        {{255, 0, 16, 7}, "#FF0010"},
        {{0, 0, 0, 255}, "#000000"},
        {{171, 205, 239, 0}, "#ABCDEF"},
        {{1, 2, 3, 4}, "#010203"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorUtils::ColorToHex(c.color), c.hex);
}

// Each component is judged alone, and infinities of either sign pass through unchanged.
TEST(MATH_UTILS, OnlyNotANumberBecomesZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({nan, 1, nan}), eng::Vector3(0, 1, 0));
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({-2, nan, 3}), eng::Vector3(-2, 0, 3));
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({inf, -inf, 0}), eng::Vector3(inf, -inf, 0));
}

TEST(ReorderableList, ListOperations) {
    IntegerList reserved(8);
    EXPECT_EQ(reserved.Count(), 0) << "a length reserves room but adds nothing";
    EXPECT_GE(reserved.List().capacity(), 8u);

    IntegerList list;
    list.Add(1);
    list.Add(2);
    list.Add(1);
    list.Insert(0, 5);
    EXPECT_EQ(list.List(), (std::vector<int>{5, 1, 2, 1}));
    // Remove takes a value and RemoveAt takes an index. In an integer list both accept the same
    // argument type, so mixing them up still compiles.
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.List(), (std::vector<int>{5, 2, 1})) << "removes the first equal element";
    EXPECT_FALSE(list.Remove(9));
    EXPECT_EQ(list.IndexOf(1), 2);
    EXPECT_EQ(list.IndexOf(9), -1);
    EXPECT_TRUE(list.Contains(2));
    // This drops the 5, and the checks that follow all work on the remaining 2, 1.
    list.RemoveAt(0);
    EXPECT_EQ(list.Length(), 2);
    EXPECT_FALSE(list.IsReadOnly());

    std::vector<int> target{9, 8};  // one entry overwritten, one added
    // The second argument is the position in the target where copying starts. The target grows
    // when the items run past its end.
    list.CopyTo(target, 1);
    EXPECT_EQ(target, (std::vector<int>{9, 2, 1}));

    std::vector<int> clone = list.Clone();
    clone.push_back(4);
    EXPECT_EQ(list.Count(), 2) << "a clone is a separate list";

    int sum = 0;
    for (int v : list) sum += v;
    EXPECT_EQ(sum, 3);
}

TEST(ReorderableList, OutOfRangeChangesAreLoggedAndIgnored) {
    StringList list;
    list.Add("a");
    // Capturing starts after the valid Add, so the lines counted below come from the four refused
    // calls alone.
    eng::LogCapture log;
    list.Insert(3, "x");
    list.Insert(-1, "x");
    // The list has one item, so index 1 is just past the end and must be refused like -1.
    list.RemoveAt(1);
    list.RemoveAt(-1);
    EXPECT_EQ(list.ToArray(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(log.Lines().size(), 4u);
    for (const auto& l : log.Lines()) EXPECT_EQ(l.level, eng::LogLevel::Error);
}

TEST(ReorderableList, BooleansCanBeWrittenThroughTheIndexer) {
    BooleanList flags;
    flags.Add(false);
    // A std::vector<bool> hands out proxy objects instead of bool references, so the other lists
    // prove nothing about this case. The write has to reach the stored flag and not a temporary.
    flags[0] = true;
    EXPECT_TRUE(flags[0]);
}

}  // namespace
}  // namespace Tavrin
