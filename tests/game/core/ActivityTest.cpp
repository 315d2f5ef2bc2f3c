/*
 * Pins down how an Activity moves between inactive and active: who may permit a change, when
 * listeners hear of it, which times are recorded and when a warning is logged. A Try operation
 * asks the single tryer set for that direction, while a Force operation goes ahead without one.
 * The tests use a settable game clock, so recorded times can be compared exactly, and capture the
 * log to see warnings. Tests that check times set the clock themselves before the step they
 * measure.
 */
#include "game/core/Activity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestClock.h"
#include "engine/core/Log.h"
#include "game/core/AllApprove.h"

namespace Tavrin {
namespace {

// The adjacent literals join into one string, which a test below compares with the logged text in
// full, so a change to the message must be repeated here.
constexpr const char* kNoTryer =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can "
    "start, "
    "it won't start).";

// Each row names a starting state, the two tryers and one operation, then the expected outcome.
// Starting and stopping differ when no tryer is set: both refuse, but only the start warns.
TEST(Activity, Transitions) {
    enum Op { TryStart, TryStop, ForceStart, ForceStop };
    struct Case {
        const char* what;
        bool activeBefore;
        int startTryer, stopTryer;  // 0 none, 1 approves, 2 refuses
        Op op;
        // Force operations return nothing, so their rows hold true, the value the local result
        // starts with.
        bool result;  // for the Try operations
        bool activeAfter;
        int startCalls, stopCalls;
        bool warned;
    };
    const Case cases[] = {
        {"start approved", false, 1, 0, TryStart, true, true, 1, 0, false},
        {"start without tryer warns", false, 0, 0, TryStart, false, false, 0, 0, true},
        {"start refused", false, 2, 0, TryStart, false, false, 0, 0, false},
        {"start while active", true, 1, 0, TryStart, false, true, 0, 0, false},
        {"forced start without tryer", false, 0, 0, ForceStart, true, true, 1, 0, false},
        {"forced start while active does nothing", true, 0, 0, ForceStart, true, true, 0, 0, false},
        {"stop approved", true, 0, 1, TryStop, true, false, 0, 1, false},
        {"stop without tryer: silent refusal", true, 0, 0, TryStop, false, true, 0, 0, false},
        {"stop refused", true, 0, 2, TryStop, false, true, 0, 0, false},
        {"stop while inactive", false, 0, 1, TryStop, false, false, 0, 0, false},
        {"forced stop without tryer", true, 0, 0, ForceStop, true, false, 0, 1, false},
        {"forced stop while inactive does nothing", false, 0, 0, ForceStop, true, false, 0, 0, false},
    };
    // Kind 0 gives an empty delegate, which must count as having no tryer; 1 answers true and 2
    // answers false.
    auto answer = [](int kind) {
        return kind == 0 ? TryerDelegate() : TryerDelegate([kind] { return kind == 1; });
    };
    for (const auto& c : cases) {
        Activity a;
        test::SetGameTime(1);
        // The starting state is forced at time 1, before the listeners are added, so this start is
        // not counted.
        if (c.activeBefore) a.ForceStart();
        const float startBefore = a.StartTime(), endBefore = a.EndTime();
        a.AddStartTryer(answer(c.startTryer));
        a.AddStopTryer(answer(c.stopTryer));
        int starts = 0, stops = 0;
        a.AddStartListener(Activity::Listener([&] { ++starts; }));
        a.AddStopListener(Activity::Listener([&] { ++stops; }));

        // The clock moves from 1 to 3 so that a time of 3 can only come from the operation under
        // test.
        test::SetGameTime(3);
        eng::LogCapture log;
        bool result = true;
        if (c.op == TryStart) result = a.TryStart();
        if (c.op == TryStop) result = a.TryStop();
        if (c.op == ForceStart) a.ForceStart();
        if (c.op == ForceStop) a.ForceStop();

        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(a.Active(), c.activeAfter) << c.what;
        EXPECT_EQ(starts, c.startCalls) << c.what;
        EXPECT_EQ(stops, c.stopCalls) << c.what;
        EXPECT_EQ(log.Count(kNoTryer), c.warned ? 1 : 0) << c.what;
        // Rows without the warning must log nothing at all, not merely lack this one text.
        if (!c.warned) {
            EXPECT_TRUE(log.Lines().empty()) << c.what;
        }
        // Times change only on a real transition. For "start while active" no listener runs and
        // the start time stays 1; for "stop approved" it also stays 1 while the end time becomes
        // 3.
        EXPECT_EQ(a.StartTime(), starts ? 3 : startBefore) << c.what;
        EXPECT_EQ(a.EndTime(), stops ? 3 : endBefore) << c.what;
    }
}

TEST(Activity, TheWarningComesOnEveryStartWithoutTryer) {
    Activity a;
    eng::LogCapture log;
    a.TryStart();
    a.TryStart();
    // Two refused starts give two lines: the warning is not limited to the first time.
    EXPECT_EQ(log.Count(kNoTryer), 2);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, kNoTryer);
}

TEST(Activity, ListenersSeeTheNewStateAndCannotRestart) {
    Activity a;
    a.AddStartTryer([] { return true; });
    a.AddStopTryer([] { return true; });
    test::SetGameTime(2);
    // Starting values are the opposite of what is expected, so a listener that never ran would
    // fail the checks.
    bool activeSeen = false, restarted = true;
    float startSeen = -1, endSeen = -1;
    a.AddStartListener(Activity::Listener([&] {
        activeSeen = a.Active();
        startSeen = a.StartTime();
        // The tryer would approve, but the activity is already active when its listeners run, so
        // this nested call is refused and does not call the listeners again.
        restarted = a.TryStart();
    }));
    a.AddStopListener(Activity::Listener([&] {
        activeSeen = a.Active();
        endSeen = a.EndTime();
    }));
    EXPECT_TRUE(a.TryStart());
    EXPECT_TRUE(activeSeen);
    EXPECT_EQ(startSeen, 2);
    EXPECT_FALSE(restarted);

    test::SetGameTime(5);
    EXPECT_TRUE(a.TryStop());
    EXPECT_FALSE(activeSeen);
    EXPECT_EQ(endSeen, 5);
    // Stopping keeps the start time of the run that just ended.
    EXPECT_EQ(a.StartTime(), 2);
}

TEST(Activity, ASecondTryerReplacesTheFirst) {
    Activity a;
    int firstAsked = 0, secondAsked = 0;
    // The comma operator counts the question and then yields the answer. The first tryer refuses,
    // so a successful start shows that it was replaced, not combined with the second.
    a.AddStartTryer([&] { return ++firstAsked, false; });
    a.AddStartTryer([&] { return ++secondAsked, true; });
    EXPECT_TRUE(a.TryStart());
    EXPECT_EQ(firstAsked, 0);
    EXPECT_EQ(secondAsked, 1);
}

TEST(Activity, CombinedAnswerersAreAskedInOrderUntilTheFirstRefusal) {
    struct Case {
        std::vector<bool> answers;
        bool result;
        std::string asked;
    };
    // Each part appends its index as a digit: for true, false, true the record is "01", as the
    // refusal at index 1 ends the questions. An empty list approves, unlike an activity with no
    // tryer.
    const Case cases[] = {
        {{true, true, true}, true, "012"},
        {{true, false, true}, false, "01"},
        {{false, true}, false, "0"},
        {{}, true, ""},
    };
    for (const auto& c : cases) {
        std::string asked;
        std::vector<TryerDelegate> parts;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // The index and answer are captured by value because they change with each pass, while
            // the record is shared by reference.
            const bool ans = c.answers[i];
            parts.emplace_back([&asked, i, ans] {
                asked += static_cast<char>('0' + i);
                return ans;
            });
        }
        Activity a;
        a.AddStartTryer(AllApprove(parts));
        EXPECT_EQ(a.TryStart(), c.result) << c.asked;
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(Activity, AnAnswererThatForcesTheStartItselfDoesNotNotifyTwice) {
    Activity a;
    int starts = 0;
    a.AddStartListener(Activity::Listener([&] { ++starts; }));
    // The activity is already active when this answer returns. TryStart must still report success,
    // but the listener has been told by the forced start and must not hear it again.
    a.AddStartTryer([&] {
        a.ForceStart();
        return true;
    });
    EXPECT_TRUE(a.TryStart());
    EXPECT_TRUE(a.Active());
    EXPECT_EQ(starts, 1);
}

TEST(Activity, ACopyKeepsTheStateButNoCallables) {
    Activity a;
    test::SetGameTime(4);
    a.AddStartTryer([] { return true; });
    int starts = 0;
    a.AddStartListener(Activity::Listener([&] { ++starts; }));
    a.TryStart();
    Activity copy(a);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.StartTime(), 4);
    EXPECT_FALSE(copy.HasStartTryer());
    // The stop has to come first, since forcing a start on an active activity does nothing. The
    // count stays at 1, from the original's own start, because the copy did not take the listener
    // along.
    copy.ForceStop();
    copy.ForceStart();
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace Tavrin
