/*
 * Tests weighted random choice, first as a function from weights to an index, then as a list that
 * pairs items with weights by position. Seeding the generator makes the sampled tests repeatable.
 * Drawing several items gives distinct ones and is limited to half the list.
 */
#include "game/core/ProbabilityList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/ProbabilityUtils.h"

namespace Tavrin {
namespace {

TEST(ProbabilityUtils, WeightsDecideTheIndex) {
    struct Case {
        const char* what;
        std::vector<float> weights;
        std::set<int> possible;
    };
    const Case cases[] = {
        {"one weight", {3}, {0}},
        {"only the weighted item", {0, 0, 5}, {2}},
        {"zero weights in between are skipped", {1, 0, 1}, {0, 2}},
        {"a negative weight counts as zero", {-4, 1}, {1}},
        {"all zero: the first", {0, 0}, {0}},
        {"empty list", {}, {-1}},
    };
    eng::Random::Seed(5);
    for (const auto& c : cases) {
        std::set<int> got;
        // One draw can't show which indices are possible. Over 200 draws an index of weight 1 in 2
        // is practically certain to turn up, so the collected set can be compared exactly.
        for (int i = 0; i < 200; ++i)
            got.insert(ProbabilityUtils::RandomChoiceFollowingDistribution(c.weights));
        EXPECT_EQ(got, c.possible) << c.what;
    }
}

TEST(ProbabilityUtils, DrawsFollowTheWeights) {
    eng::Random::Seed(9);
    const std::vector<float> weights{1, 3};
    int second = 0;
    const int n = 8000;
    // The index is 0 or 1, so the sum counts how often the second item came up. Weights 1 and 3
    // should give 3 / 4; the spread over 8000 draws is about 0.005, well inside the tolerance.
    for (int i = 0; i < n; ++i) second += ProbabilityUtils::RandomChoiceFollowingDistribution(weights);
    EXPECT_NEAR(static_cast<double>(second) / n, 0.75, 0.03);
}

TEST(ProbabilityList, GetRandomItem) {
    ProbabilityList<std::string> list;
    EXPECT_FALSE(list.GetRandomItem().has_value());

    list.m_Items = {"never", "always"};
    list.m_Probabilities = {0, 100};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list.GetRandomItem().value(), "always");

    // An item without a weight is never drawn.
    list.m_Items = {"weighted", "unweighted"};
    // Shorter than the item list on purpose: the missing weight must neither be read past the end
    // nor count as a chance.
    list.m_Probabilities = {10};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list.GetRandomItem().value(), "weighted");
}

TEST(ProbabilityList, GetRandomItemsDrawsDistinctItemsUpToHalf) {
    struct Case {
        int items;
        int iterations;
        bool result;
        // The smaller of the iterations and half the items, rounded down: 5 items and 5 iterations
        // give 2. One item gives 1 / 2 = 0, so nothing is drawn and the call returns false.
        size_t drawn;
    };
    const Case cases[] = {
        {4, 3, true, 2},  {4, 2, true, 2},  {4, 1, true, 1},  {5, 5, true, 2},
        {4, 0, false, 0}, {1, 1, false, 0}, {0, 2, false, 0}, {4, -1, false, 0},
    };
    eng::Random::Seed(1);
    for (const auto& c : cases) {
        ProbabilityList<int> list;
        for (int i = 0; i < c.items; ++i) {
            list.m_Items.push_back(i);
            list.m_Probabilities.push_back(25);
        }
        for (int round = 0; round < 20; ++round) {
            // Starts with a leftover entry, so the size check also shows that the output is
            // cleared, even when the call returns false.
            std::vector<int> out{99};
            EXPECT_EQ(list.GetRandomItems(c.iterations, out), c.result) << c.items << "/" << c.iterations;
            EXPECT_EQ(out.size(), c.drawn) << c.items << "/" << c.iterations;
            EXPECT_EQ(std::set<int>(out.begin(), out.end()).size(), out.size()) << "no item twice";
        }
    }
}

}  // namespace
}  // namespace Tavrin
