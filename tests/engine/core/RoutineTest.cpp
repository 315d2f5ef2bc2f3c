/*
 * Checks how routines start, wait, nest and stop. Runner's coroutines write to its log or count
 * ticks at each point they reach, so a test can tell how far one got. Starting a routine runs it
 * at once up to its first wait, and stepping the engine resumes it. Starting or invoking by name
 * works through the names given in Describe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

namespace {

class Runner : public eng::Component {
public:
    std::vector<std::string> log;
    int ticks = 0;

    eng::Routine Waits(float s) {
        log.push_back("begin");
        co_await eng::WaitSeconds{s};
        // The frame number tells in which frame the wait ended.
        log.push_back("after " + std::to_string(eng::Time::FrameCount()));
    }
    eng::Routine Child() {
        log.push_back("child");
        co_await eng::NextFrame{};
        log.push_back("child done");
    }
    eng::Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done");
    }
    // Never finishes by itself, so it ends only when something stops it.
    eng::Routine Forever() {
        for (;;) {
            ++ticks;
            co_await eng::NextFrame{};
        }
    }
    void Ping() { log.push_back("ping"); }
    static void Describe(eng::TypeBuilder<Runner>& d) {
        d.Method("Ping", &Runner::Ping);
        d.RoutineMethod("Forever", &Runner::Forever);
    }
};
ENG_REGISTER_TYPE(Runner, "test::Runner");

class RoutineTest : public ::testing::Test {
protected:
    eng::Engine engine;
    Runner& Make() { return eng::CreateObject("R").AddComponent<Runner>(); }
};

TEST_F(RoutineTest, ZeroWaitFinishesOnTheNextFrame) {
    Runner& r = Make();
    engine.Step(0.02f);
    r.StartRoutine(r.Waits(0));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    engine.Step(0.02f);
    // Not resumed on the spot: the wait began after frame 1 and ended in frame 2.
    EXPECT_EQ(r.log.back(), "after 2");
}

TEST_F(RoutineTest, SecondsWaitOnGameTime) {
    Runner& r = Make();
    r.StartRoutine(r.Waits(0.1f));
    // Four steps make 0.08 s, short of 0.1; the fifth reaches it.
    for (int i = 0; i < 4; ++i) engine.Step(0.02f);
    EXPECT_EQ(r.log.size(), 1u);
    engine.Step(0.02f);
    ASSERT_EQ(r.log.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineResumesTheCaller) {
    Runner& r = Make();
    r.StartRoutine(r.Parent());
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent", "child"}));
    engine.Step(0.02f);
    // The end of the child resumes the parent within the same frame.
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent", "child", "child done", "parent done"}));
}

TEST_F(RoutineTest, StoppedByNameByDeactivationAndByDestroy) {
    Runner& r = Make();
    EXPECT_TRUE(r.StartRoutine("Forever"));
    EXPECT_FALSE(r.StartRoutine("Missing"));
    engine.Step(0.02f);
    // One tick from the start itself and one from the step.
    EXPECT_EQ(r.ticks, 2);
    r.StopRoutine("Forever");
    engine.Step(0.02f);
    EXPECT_EQ(r.ticks, 2);

    auto h = r.StartRoutine(r.Forever());
    EXPECT_TRUE(h.Running());
    r.gameObject().SetActive(false);
    // Deactivation stops routines immediately, with no step in between.
    EXPECT_FALSE(h.Running());
    r.gameObject().SetActive(true);

    h = r.StartRoutine(r.Forever());
    eng::Destroy(&r.gameObject());
    // Destruction waits for the end of the frame, so a step is needed. The handle may still be
    // asked afterwards, but r may not be used.
    engine.Step(0.02f);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeByNameAndCancel) {
    Runner& r = Make();
    r.Invoke("Ping", 0.05f);
    r.Invoke("Ping", 0.0f);
    engine.Step(0.02f);
    EXPECT_EQ(r.log.size(), 1u);  // the zero delay runs on the next frame
    r.CancelInvoke("Ping");
    // Runs well past the 0.05 s of the cancelled call, so a call that was still pending would show
    // in the log.
    engine.Run(0.2f, 0.02f);
    EXPECT_EQ(r.log.size(), 1u);
    EXPECT_FALSE(r.IsInvoking("Ping"));
}

}  // namespace
