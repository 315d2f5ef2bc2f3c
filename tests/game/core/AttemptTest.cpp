/*
 * Exercises Attempt, a request that an optional tryer approves or refuses and that listeners hear
 * about once it is approved. With no tryer the argument-less kind approves, while a kind with
 * arguments refuses. The tests set the game clock by hand before calling Try, because a success
 * that reaches a listener is stamped with that time. The last test changes the tryer from inside
 * its own call.
 */
#include "game/core/Attempt.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestClock.h"

namespace Tavrin {
namespace {

TEST(Attempt, ArgumentLessRules) {
    struct Case {
        const char* what;
        int tryer;  // 0 none, 1 approves, 2 refuses
        bool listener;
        bool result;
        bool listenerCalled;
        float stampAfter;  // LastExecutionTime after a try at time 4 (was 1)
    };
    const Case cases[] = {
        {"no tryer, no listener: approved, time unchanged", 0, false, true, false, 1},
        {"no tryer, a listener: approved, told, stamped", 0, true, true, true, 4},
        {"approving tryer with a listener", 1, true, true, true, 4},
        {"refusing tryer: refused, nobody told, not stamped", 2, true, false, false, 1},
        {"approving tryer without listener: not stamped", 1, false, true, false, 1},
    };
    for (const auto& c : cases) {
        Attempt<> a;
        // A first success at time 1.
        test::SetGameTime(1);
        // This baseline success needs a listener, since an approval nobody hears leaves the time
        // unchanged. Keeping the listener in a variable lets the same one be removed again before
        // the case sets up its own.
        const Attempt<>::Listener first([] {});
        a.AddListener(first);
        a.Try();
        a.RemoveListener(first);
        ASSERT_EQ(a.LastExecutionTime(), 1);

        std::vector<float> seen;
        // Records the stamp as it stands during the call. At time 4 the listener still reads 1 and
        // the stamp becomes 4 afterwards, so stamping has to follow the listeners.
        if (c.listener) a.AddListener(Attempt<>::Listener([&] { seen.push_back(a.LastExecutionTime()); }));
        if (c.tryer == 1) a.SetTryer([] { return true; });
        if (c.tryer == 2) a.SetTryer([] { return false; });
        test::SetGameTime(4);
        EXPECT_EQ(a.Try(), c.result) << c.what;
        EXPECT_EQ(!seen.empty(), c.listenerCalled) << c.what;
        if (c.listenerCalled) {
            EXPECT_EQ(seen[0], 1) << c.what << ": listeners see the previous success";
        }
        EXPECT_EQ(a.LastExecutionTime(), c.stampAfter) << c.what;
    }
}

TEST(Attempt, WithArgumentsNeedsAnAnswerer) {
    Attempt<int> a;
    std::vector<int> heard;
    a.AddListener(Attempt<int>::Listener([&](int v) { heard.push_back(v); }));
    EXPECT_FALSE(a.Try(3)) << "no tryer refuses, unlike the argument-less kind";
    EXPECT_TRUE(heard.empty());

    a.SetTryer([](int v) { return v > 0; });
    EXPECT_FALSE(a.Try(-1));
    // The one approved call so far: 3 was refused for want of a tryer and -1 by the tryer itself,
    // so the listener hears just 2.
    EXPECT_TRUE(a.Try(2));
    EXPECT_EQ(heard, (std::vector<int>{2}));

    // A null tryer takes the attempt back to having no answerer, so the value approved a moment
    // ago is now refused.
    a.SetTryer(nullptr);
    EXPECT_FALSE(a.Try(2));
}

TEST(Attempt, TwoArgumentsReachTryerAndListeners) {
    struct Answerer {
        std::vector<std::pair<int, bool>> asked;
        bool Try(int item, bool instantly) {
            asked.emplace_back(item, instantly);
            return item != 0;
        }
    } answerer, replacement;
    Attempt<int, bool> equip;
    std::vector<std::pair<int, bool>> told;
    equip.AddListener(Attempt<int, bool>::Listener([&](int i, bool b) { told.emplace_back(i, b); }));
    equip.SetTryer({&answerer, &Answerer::Try});
    EXPECT_TRUE(equip.Try(5, true));
    EXPECT_FALSE(equip.Try(0, false));
    equip.SetTryer({&replacement, &Answerer::Try});  // replaces: only one answerer
    EXPECT_TRUE(equip.Try(6, false));
    EXPECT_EQ(answerer.asked, (std::vector<std::pair<int, bool>>{{5, true}, {0, false}}));
    EXPECT_EQ(replacement.asked, (std::vector<std::pair<int, bool>>{{6, false}}));
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{5, true}, {6, false}}));
}

TEST(Attempt, AnAnswererMayReplaceItselfWhileAnswering) {
    Attempt<> a;
    int asked = 0;
    a.SetTryer([&, big = std::vector<int>(32, 1)] {
        ++asked;
        a.SetTryer([] { return false; });  // frees this closure's registration while it runs
        // Reads the captured vector after the replacement, which works only if Try keeps the
        // running closure alive until it returns. The second Try then reaches the new tryer, so
        // asked stays at 1.
        return big[31] == 1;
    });
    EXPECT_TRUE(a.Try());
    EXPECT_FALSE(a.Try());
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace Tavrin
