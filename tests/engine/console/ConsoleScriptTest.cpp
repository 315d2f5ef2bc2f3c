/*
 * Runs scripts through the console and checks their effect on the clock, the input state and the
 * components, along with output, errors and frame counts. Commands such as wait and frames make
 * the engine advance, and input given by a script reaches the components when a frame follows it.
 * The last two tests drive ScriptRunner and the command queue directly, where the remaining lines
 * hold until the requested frames are done.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ConsoleFixture.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace consoletest {
namespace {

TEST_F(ConsoleTest, WaitAndFramesAdvanceGameTime) {
    Run("wait 0.5");
    // 0.5 s at 1/60 s a frame is 30 frames.
    EXPECT_EQ(console.FramesRun(), 30);
    EXPECT_NEAR(eng::Time::Now(), 0.5f, 1e-4);
    EXPECT_EQ(Player().m_Updates, 30);
    Run("frames 3");
    EXPECT_EQ(Player().m_Updates, 33);
    // Frames are 1/60 s long whatever the time scale; the game clock runs at its scale.
    Run("timescale 0.5\nwait 1");
    EXPECT_EQ(Player().m_Updates, 93);
    // 0.5 s, plus 3 frames of 1/60 s for 0.05, plus 1 s at half speed for 0.5, gives 1.05.
    EXPECT_NEAR(eng::Time::Now(), 1.05f, 1e-4);
    Run("timescale 0\nwait 0.1\nexpect time 1.05");
    EXPECT_EQ(console.FailureCount(), 0) << console.Errors().front();
}

TEST_F(ConsoleTest, PressHoldAndReleaseReachTheGameOverFrames) {
    Run("press Jump\nframes 1\nexpect /Player.Vitals.m_Jumps 1\nframes 5\nexpect /Player.Vitals.m_Jumps 1");
    EXPECT_EQ(console.FailureCount(), 0) << console.Errors().front();
    Run("hold space\nframes 3\nrelease space\nframes 1\npress space\nframes 1");
    // One jump from the first press, one from the hold however many frames it lasts, and one from
    // the last press; the released frame between them lets the last press count as new.
    EXPECT_EQ(Player().m_Jumps, 3);
    Run("axis Horizontal 0.5\nframes 1");
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.5f);
    Run("axis Horizontal clear\nlook 20 -10\nframes 1");
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.0f);
    // look 20 -10 arrives as 2 and -1, a tenth of the given amounts.
    EXPECT_NEAR(eng::Input::GetAxis("Mouse X"), 2.0f, 1e-5);
    EXPECT_NEAR(eng::Input::GetAxis("Mouse Y"), -1.0f, 1e-5);
    Run("axis Mouse X 0.25\nframes 1");  // names with blanks
    EXPECT_EQ(eng::Input::GetAxis("Mouse X"), 0.25f);
    Run("touch begin 2 100 200\nframes 1");
    ASSERT_EQ(eng::Input::TouchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, eng::Vector2(100, 200));
    Run("touch end 2 120 200\nframes 1");
    EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Ended);
    EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, eng::Vector2(20, 0));
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
}

TEST_F(ConsoleTest, QuitEndsTheScript) {
    const auto out = Run("log one\nquit\nlog two\nframes 10");
    EXPECT_EQ(out, (std::vector<std::string>{"one"}));
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_EQ(console.FramesRun(), 0);
}

TEST_F(ConsoleTest, OtherModulesRegisterCommands) {
    std::vector<std::string> shots;
    eng::Console::AddCommand("screenshot", "FILE", [&](eng::Console& c, const eng::ConsoleArgs& a) {
        shots.push_back(a.words.at(0));
        c.Print("saved " + a.words.at(0));
    });
    EXPECT_EQ(Run("screenshot \"my shot.png\""), (std::vector<std::string>{"saved my shot.png"}));
    // The command is registered statically and captures the local shots by reference, so it must
    // be removed before the test ends.
    eng::Console::RemoveCommand("screenshot");
    Run("screenshot x.png");
    EXPECT_EQ(console.Errors().size(), 1u);
    EXPECT_EQ(shots, (std::vector<std::string>{"my shot.png"}));
}

TEST_F(ConsoleTest, OutputGoesToTheEchoStreamAndErrorsToTheLog) {
    std::ostringstream out;
    console.SetEcho(&out);
    eng::LogCapture log;
    Run("get /Player.Vitals.m_Health\nbogus");
    EXPECT_EQ(out.str(),
              "{\"path\":\"/Player\",\"component\":\"test::Vitals\",\"field\":\"m_Health\",\"value\":100}\n");
    EXPECT_TRUE(log.Contains("t.txt:2: unknown command \"bogus\""));
}

TEST_F(ConsoleTest, RunnerHandsFramesToWhoeverDrivesTheEngine) {
    eng::ScriptRunner runner("log a\nframes 2\nlog b\nwait 0", "r.txt");
    runner.Advance(console);
    EXPECT_EQ(console.Output(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(console.PendingFrames(), 2);
    runner.Advance(console);  // still waiting: nothing more runs
    EXPECT_EQ(console.Output().size(), 1u);
    // Two frames are pending, so it takes two FrameDone calls before the runner may go on.
    console.FrameDone();
    console.FrameDone();
    runner.Advance(console);
    EXPECT_EQ(console.Output(), (std::vector<std::string>{"a", "b"}));
    // wait 0 asks for no frames, so the same Advance also reaches the end of the script.
    EXPECT_TRUE(runner.Finished());
}

TEST_F(ConsoleTest, QueuedLinesRunBeforeTheNextFrame) {
    console.Queue("set /Player.Vitals.m_Health 5");
    console.Queue("frames 1");
    console.Queue("set /Player.Vitals.m_Health 6");
    console.RunQueued();
    EXPECT_EQ(Player().m_Health, 5.0f);  // the rest waits for the frame
    // Runs the frame the queued line asked for, which lets the next RunQueued go on to the second
    // set.
    console.RunPendingFrames();
    console.RunQueued();
    EXPECT_EQ(Player().m_Health, 6.0f);
}

}  // namespace
}  // namespace consoletest
