/*
 * Checks how ItemSelection::Select picks one element from a list and keeps the caller's last index
 * in step with the pick. Draws repeats the call on private copies, which lets the sequence cases
 * be written as a table. The random tests seed eng::Random and then check properties of many
 * draws, not exact results. Empty, one-item and array inputs are covered apart.
 */
#include "game/core/ItemSelection.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace Tavrin {
namespace {

using Method = ItemSelection::Method;

// The list and the index are copies, so both carry over from draw to draw but never reach the
// caller. The result is dereferenced unchecked, so the list must not be empty.
std::vector<int> Draws(std::vector<int> list, int last, Method method, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(*ItemSelection::Select(list, last, method));
    return out;
}

TEST(ItemSelection, SequenceWrapsAround) {
    struct Case {
        int last;
        std::vector<int> expected;
    };
    // With three items, last 7 leads to (7 + 1) mod 3 = 2, which is 12; last -5 leads to -4, which
    // wraps to 2 as well.
    const Case cases[] = {
        {-1, {10, 11, 12, 10, 11}},
        {1, {12, 10, 11}},
        {2, {10}},
        {-5, {12, 10}},  // a stale negative index still selects inside the list
        {7, {12, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draws({10, 11, 12}, c.last, Method::Sequence, static_cast<int>(c.expected.size())),
                  c.expected)
            << "last " << c.last;
}

TEST(ItemSelection, RandomExcludeLastOverTwoAlternates) {
    eng::Random::Seed(7);
    std::vector<std::string> clips{"a", "b"};
    int last = -1;
    std::string prev;
    for (int i = 0; i < 20; ++i) {
        const std::string now = *ItemSelection::Select(clips, last, Method::RandomExcludeLast);
        EXPECT_NE(now, prev) << "draw " << i;
        prev = now;
    }
}

TEST(ItemSelection, RandomExcludeLastNeverRepeatsAndReachesEveryOther) {
    eng::Random::Seed(11);
    std::vector<int> list{0, 1, 2, 3};
    // The index and prev name the same item from the start, so the first draw is checked too.
    int last = 3;
    int prev = list[3];
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int now = *ItemSelection::Select(list, last, Method::RandomExcludeLast);
        EXPECT_NE(now, prev);
        EXPECT_EQ(list[static_cast<size_t>(last)], now) << "last names the position of what was picked";
        seen.insert(now);
        prev = now;
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ItemSelection, SpecialCases) {
    std::vector<int> empty;
    int last = 5;
    EXPECT_EQ(ItemSelection::Select(empty, last, Method::Random), nullptr);
    EXPECT_EQ(last, 5) << "an empty list leaves last alone";

    std::vector<int> one{42};
    last = -3;
    EXPECT_EQ(*ItemSelection::Select(one, last, Method::RandomExcludeLast), 42);
    EXPECT_EQ(last, 0);

    std::vector<int> three{1, 2, 3};
    last = 2;
    EXPECT_EQ(*ItemSelection::Select(three, last, static_cast<Method>(9)), 1) << "unknown method: first";
    EXPECT_EQ(last, 0);

    // Arrays work too, and RandomExcludeLast reorders them.
    std::array<int, 3> arr{7, 8, 9};
    last = 2;
    // The excluded 9 moves from slot 2 to the front. It may not be drawn again, so the pick lies
    // in slot 1 or 2.
    ItemSelection::Select(std::span<int>(arr), last, Method::RandomExcludeLast);
    EXPECT_EQ(arr[0], 9);
}

TEST(ItemSelection, RandomCoversTheWholeList) {
    eng::Random::Seed(3);
    std::vector<int> list{0, 1, 2};
    int last = 0;
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(*ItemSelection::Select(list, last, Method::Random));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2})) << "plain random does not reorder";
}

}  // namespace
}  // namespace Tavrin
