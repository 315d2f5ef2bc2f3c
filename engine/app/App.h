#pragma once
#include <iosfwd>
#include <string>

#include "engine/app/AppOptions.h"

namespace eng {

class Console;
class DesktopBackend;
class Engine;
class ScriptRunner;

// The main loop: picks the desktop window or the headless run, loads the first scene, runs the
// script given with --exec, and ends with a one-line summary.
class App {
public:
    explicit App(AppOptions options);

    // Runs to the end and returns the process exit code: 0, 1 when a script expectation failed, a
    // script line had an error or the scene did not load, 2 for a bad command line (Main only).
    int Run();
    // Parses the command line, sets up the log and runs.
    static int Main(int argc, char** argv);

    // Where the summary and console output go (std::cout by default).
    void SetOutput(std::ostream* out) { m_Out = out; }
    const std::string& Summary() const { return m_Summary; }
    long FramesRun() const { return m_Frames; }

    // Ends the main loop after the current frame (the game's quit button, a signal).
    static void RequestQuit();

private:
    bool ShouldStop(Console& console, ScriptRunner* script, bool desktop);
    void Loop(Engine& engine, Console& console, ScriptRunner* script, DesktopBackend* desktop);
    bool TakeScreenshot(DesktopBackend* desktop);
    // "screenshot FILE" in the console; an error line when there is no window.
    static void RegisterScreenshotCommand(DesktopBackend* desktop);

    AppOptions m_Options;
    std::ostream* m_Out;
    std::string m_Summary;
    long m_Frames = 0;
    bool m_ScreenshotFailed = false;
};

}  // namespace eng
