/*
 * Runs eng::App from parsed options to its exit code and compares what it prints, using a small
 * scene and scripts written to a temporary folder. The fixture's Run starts each app with an
 * emptied output stream, and Lines then splits what that run wrote. The desktop loop is tested
 * with a fake window installed through SetDesktopBackendFactory, whose static counters carry over
 * from one run to the next. The last test starts the real program and reads its output and exit
 * code instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/GameProgram.h"

namespace {

// Adds one for each OnUpdate, so after a run the field tells how many frames updated its object.
class Counter : public eng::Component {
public:
    int m_Updates = 0;
    void OnUpdate() override { ++m_Updates; }
    // Describing the field is what lets the script read it by name and the broken scene below try
    // to set it.
    static void Describe(eng::TypeBuilder<Counter>& d) { d.Field("m_Updates", &Counter::m_Updates); }
};
// Scene files use this full name, while script paths use the short Counter, as in
// /Box.Counter.m_Updates.
ENG_REGISTER_TYPE(Counter, "apptest::Counter");

namespace fs = std::filesystem;

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep folders apart when tests run in parallel processes;
        // otherwise one TearDown could delete files another test is using.
        dir = fs::temp_directory_path() / ("gloamwick-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Box, its child Lid and Floor make the "3 objects" of the summary lines, so children
        // count too.
        Write("tiny.json", R"({ "name": "Tiny", "objects": [
            { "name": "Box", "components": [ { "type": "apptest::Counter" } ], "children": [ { "name": "Lid" } ] },
            { "name": "Floor" } ] })");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a caller passes the path to a run.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    int Run(std::vector<std::string> args) {
        eng::AppOptions o;
        std::string err;
        EXPECT_TRUE(eng::AppOptions::Parse(args, o, err)) << err;
        eng::App app(o);
        // Without this, Lines would also return the output of earlier runs in the same test.
        out.str("");
        app.SetOutput(&out);
        return app.Run();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    fs::path dir;
    std::ostringstream out;
};

TEST_F(AppRunTest, HeadlessScriptRunPrintsItsOutputAndTheSummary) {
    const std::string script = Write("run.txt",
                                     "# half a second, then look\n"
                                     "wait 0.5\n"
                                     "get /Box.Counter.m_Updates\n"
                                     "expect /Box.Counter.m_Updates 30\n");
    // Half a second of game time is 30 frames at 60 a second. The counter therefore reads 30,
    // which both get and expect look at, and only get prints a line.
    EXPECT_EQ(Run({"--headless", "--scene", (dir / "tiny.json").string(), "--exec", script}), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"path":"/Box","component":"apptest::Counter","field":"m_Updates","value":30})",
                           "gloamwick: 30 frames, 0.50 s game time, 3 objects in scene Tiny"}));
}

TEST_F(AppRunTest, HeadlessRunWithoutAScriptLastsTheGivenSeconds) {
    // 0.25 s at 60 frames a second gives 15 frames. Below, 4 frames take 4/60 = 0.067 s, printed
    // as 0.07.
    EXPECT_EQ(Run({"--headless", "--scene", (dir / "tiny.json").string(), "--seconds", "0.25"}), 0);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"gloamwick: 15 frames, 0.25 s game time, 3 objects in scene Tiny"}));
    EXPECT_EQ(Run({"--headless", "--scene", (dir / "tiny.json").string(), "--frames", "4"}), 0);
    EXPECT_EQ(Lines().back(), "gloamwick: 4 frames, 0.07 s game time, 3 objects in scene Tiny");
}

TEST_F(AppRunTest, FailedExpectationsAndScriptErrorsFailTheRun) {
    const std::string scene = (dir / "tiny.json").string();
    // Two frames leave the counter at 2, not 5. The failed expectation changes the exit code, yet
    // the summary is still printed, with 2/60 s rounded to 0.03.
    EXPECT_EQ(Run({"--headless", "--scene", scene, "--exec",
                   Write("a.txt", "frames 2\nexpect /Box.Counter.m_Updates 5\n")}),
              1);
    EXPECT_EQ(Lines().back(), "gloamwick: 2 frames, 0.03 s game time, 3 objects in scene Tiny");
    // An unknown command fails the run even though the line after it is valid.
    EXPECT_EQ(Run({"--headless", "--scene", scene, "--exec", Write("b.txt", "frobnicate\nframes 1\n")}), 1);
    EXPECT_EQ(Run({"--headless", "--scene", scene, "--exec", (dir / "missing.txt").string()}), 1);
    // quit ends the run where it stands
    EXPECT_EQ(Run({"--headless", "--scene", scene, "--exec", Write("c.txt", "frames 3\nquit\nframes 100\n")}),
              0);
    // Only the 3 frames before quit have run, 3/60 = 0.05 s, and stopping this way counts as
    // success.
    EXPECT_EQ(Lines().back(), "gloamwick: 3 frames, 0.05 s game time, 3 objects in scene Tiny");
}

TEST_F(AppRunTest, BrokenSceneIsAClearErrorNotACrash) {
    // The bad value sits on a child object, so the expected message has to give the whole path
    // /House/DoorNormal as well as the file and the field.
    const std::string broken = Write("broken.json", R"({ "objects": [ { "name": "House", "children": [
        { "name": "DoorNormal", "components": [ { "type": "apptest::Counter", "m_Updates": "many" } ] } ] } ] })");
    eng::LogCapture log;
    EXPECT_EQ(Run({"--headless", "--scene", broken}), 1);
    EXPECT_TRUE(
        log.Contains(broken + ": /House/DoorNormal: apptest::Counter.m_Updates: expected a whole number"));
    EXPECT_TRUE(log.Contains("gloamwick: scene " + broken + " did not load"));
    // A scene that did not load leaves no summary line behind.
    EXPECT_TRUE(Lines().empty());

    // The text stops in the middle of an object, so there is no object path to report and only the
    // file name is checked.
    const std::string truncated = Write("truncated.json", R"({ "objects": [ { "name": )");
    EXPECT_EQ(Run({"--headless", "--scene", truncated}), 1);
    EXPECT_TRUE(log.Contains(truncated));
}

// A folder or a device given for the script or the scene is named as such, not read.
TEST_F(AppRunTest, FoldersAndDevicesGivenAsFilesAreRefused) {
    fs::create_directories(dir / "scripts");
    // A folder whose name ends in .json shows that the ending alone does not make it pass as a
    // scene file.
    fs::create_directories(dir / "rooms.json");
    const std::string scene = (dir / "tiny.json").string();
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--headless", "--scene", scene, "--exec", (dir / "scripts").string()},
         "gloamwick: " + (dir / "scripts").string() + ": is a folder, not a file"},
        {{"--headless", "--scene", scene, "--exec", "/dev/zero"},
         "gloamwick: /dev/zero: is not a regular file"},
        {{"--headless", "--scene", (dir / "rooms.json").string()},
         (dir / "rooms.json").string() + ": is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // check.
        eng::LogCapture log;
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_TRUE(log.Contains(c.said));
    }
}

// A stand-in window: counts what the loop asks of it.
struct FakeWindow : eng::DesktopBackend {
    // The app gets its window from the factory and the test never holds it, so settings and counts
    // are static. They are not reset between runs.
    static inline bool openFails = false;
    static inline int frames = 0, presents = 0, closes = 0;
    static inline std::string shot;
    bool Open(const eng::WindowOptions&, std::string* error) override {
        // This text comes back in parentheses in the "no display" line the test expects.
        if (openFails) *error = "cannot open display :99";
        return !openFails;
    }
    // False from the 1000th call on, which bounds a loop that heeds the result but misses its
    // frame limit.
    bool PumpEvents() override { return ++frames < 1000; }
    void Present() override { ++presents; }
    bool Screenshot(const std::string& path) override {
        shot = path;
        return true;
    }
    void Close() override { ++closes; }
};

TEST_F(AppRunTest, DesktopLoopPresentsEveryFrameAndFallsBackWithoutADisplay) {
    const std::string scene = (dir / "tiny.json").string();
    eng::SetDesktopBackendFactory(
        []() -> std::unique_ptr<eng::DesktopBackend> { return std::make_unique<FakeWindow>(); });
    EXPECT_EQ(Run({"--scene", scene, "--screenshot", "frame.png", "--frames", "5"}), 0);
    EXPECT_EQ(FakeWindow::presents, 5);
    EXPECT_EQ(FakeWindow::shot, "frame.png");
    EXPECT_EQ(FakeWindow::closes, 1);

    FakeWindow::openFails = true;
    std::ostringstream err;
    // std::cerr writes into err until its old buffer is put back. That must happen before err is
    // destroyed, or later output would go to a dead buffer.
    auto* old = std::cerr.rdbuf(err.rdbuf());
    const int rc = Run({"--scene", scene, "--seconds", "0.1"});
    std::cerr.rdbuf(old);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(err.str(), "gloamwick: no display (cannot open display :99): running headless\n");
    EXPECT_EQ(Lines().back(), "gloamwick: 6 frames, 0.10 s game time, 3 objects in scene Tiny");
    // Still the 5 of the first run: the 6 frames of this one, 0.1 s at 60 a second, presented
    // nothing.
    EXPECT_EQ(FakeWindow::presents, 5);

    // With no factory there is no backend to give a reason, so the message has no parentheses this
    // time.
    eng::SetDesktopBackendFactory(nullptr);
    err.str("");
    old = std::cerr.rdbuf(err.rdbuf());
    EXPECT_EQ(Run({"--scene", scene, "--screenshot", "x.png"}), 1);  // no window to take it from
    std::cerr.rdbuf(old);
    EXPECT_EQ(err.str(), "gloamwick: no display: running headless\n");
}

TEST(AppBinaryTest, HeadlessSandboxRunsThroughTheRealProgram) {
    const auto run = testsupport::RunGameProgram("--headless --scene Sandbox --seconds 1");
    const std::string& output = run.output;
    ASSERT_TRUE(run.exited) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    // The number of objects is left open, so the Sandbox scene may grow or shrink, while 60 frames
    // for one second is fixed. The leading group lets other lines come before the summary.
    const std::regex summary(
        R"((^|\n)gloamwick: 60 frames, 1\.00 s game time, \d+ objects in scene Sandbox\n)");
    EXPECT_TRUE(std::regex_search(output, summary)) << output;
}

}  // namespace
