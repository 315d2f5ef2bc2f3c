/*
 * Runs the program from command line to exit code. Main parses the options, and Run sets up the
 * engine, console and optional window, loads the scene and enters the loop. Each pass first asks
 * ShouldStop, which also executes console and script commands, then steps the engine and presents
 * the frame. A null desktop pointer means headless throughout: fixed time steps, no events and no
 * drawing to a window. Errors from the console, the script or the screenshot are collected along
 * the way and turned into the exit code at the end.
 */
#include "engine/app/App.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/app/DesktopBackend.h"
#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {
std::atomic<bool> g_QuitRequested{false};
}

App::App(AppOptions options) : m_Options(std::move(options)), m_Out(&std::cout) {}

void App::RequestQuit() {
    // Only a flag, read at the next ShouldStop, so the frame in progress is completed. It is
    // atomic because the request may come from another thread or a signal.
    g_QuitRequested = true;
}

// Has side effects: it runs queued commands and advances the script, so it must be called once per
// frame, before the step.
bool App::ShouldStop(Console& console, ScriptRunner* script, bool desktop) {
    if (g_QuitRequested || console.QuitRequested()) return true;
    console.RunQueued();
    // While a wait still has frames to go the script stays where it is.
    if (script && console.PendingFrames() == 0) script->Advance(console);
    // Asked again because the commands just run may have asked to quit.
    if (console.QuitRequested()) return true;
    // A frame count overrules both the time limit and the end of the script. With 0 no frame is
    // stepped, though commands queued by then have run.
    if (m_Options.frames >= 0) return m_Frames >= m_Options.frames;
    // Game time is a sum of frame lengths and may land just below the limit; the margin avoids an
    // extra frame, for example after 180 frames of 1/60 s with a limit of 3.
    const bool timeUp = Time::UnscaledNow() + 1e-6 >= m_Options.seconds;
    if (script) {
        if (script->Finished() && console.PendingFrames() == 0) return true;
        // Without an explicit limit a script may run as long as it needs; the default duration
        // does not cut it off.
        return m_Options.secondsGiven && timeUp;
    }
    // The desktop game runs until its window closes unless told how long.
    if (desktop && !m_Options.secondsGiven) return false;
    return timeUp;
}

bool App::TakeScreenshot(DesktopBackend* desktop) {
    if (desktop) {
        if (desktop->Screenshot(m_Options.screenshot)) return true;
        Log::Error("gloamwick: screenshot {} could not be written", m_Options.screenshot);
        return false;
    }
    Log::Error("gloamwick: --screenshot needs a window, and there is none");
    return false;
}

void App::RegisterScreenshotCommand(DesktopBackend* desktop) {
    // The command holds a plain pointer to the window, so it has to be removed before the window
    // is destroyed; Run does so on each way out after registering it.
    Console::AddCommand("screenshot", "FILE", [desktop](Console& c, const ConsoleArgs& a) {
        if (a.words.size() != 1) return c.Error("screenshot: usage: screenshot FILE");
        if (!desktop) return c.Error("screenshot: there is no window to take a picture of");
        if (!desktop->Screenshot(a.words[0]))
            return c.Error("screenshot: " + a.words[0] + " could not be written");
        c.Print("screenshot " + a.words[0]);
    });
}

void App::Loop(Engine& engine, Console& console, ScriptRunner* script, DesktopBackend* desktop) {
    using Clock = std::chrono::steady_clock;
    // Taken before the first pass, so the first windowed frame measures only the time since the
    // loop began.
    auto last = Clock::now();
    while (!ShouldStop(console, script, desktop != nullptr)) {
        float dt = Console::kFrameDelta;
        if (desktop) {
            // Leaves before stepping, so a closed window does not get one more frame.
            if (!desktop->PumpEvents()) break;
            const auto now = Clock::now();
            // A script counts its waits in frames of 1/60 s; its frames keep that length in a window
            // too, so that it sees the same game time however slowly the window draws.
            if (!script) dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
            // Updated for scripted runs too, although they do not use the measured time. Without a
            // script, a stall of 2 s still steps only 0.25 s, because of the cap above.
            last = now;
        }
        engine.Step(dt);
        ++m_Frames;
        console.FrameDone();
        if (desktop) desktop->Present();
        // Comes after Present, so frame N has been drawn when it is saved. In a headless run
        // TakeScreenshot fails here, which makes the exit code 1.
        if (!m_Options.screenshot.empty() && m_Frames == m_Options.frames) {
            m_ScreenshotFailed = !TakeScreenshot(desktop);
            break;
        }
    }
}

int App::Run() {
    // The flag is shared by the whole process, so a request left from an earlier run would end
    // this one at once.
    g_QuitRequested = false;
    m_Frames = 0;
    m_ScreenshotFailed = false;
    Engine engine;
    Console console(engine);
    console.SetEcho(m_Out);
    // Screen size and seed are set before the scene loads, so that loading already works with
    // them.
    Screen::SetSize(m_Options.width, m_Options.height);
    Screen::SetTouchControls(m_Options.touch);
    if (m_Options.seed) Random::Seed(*m_Options.seed);

    std::unique_ptr<DesktopBackend> desktop;
    if (!m_Options.headless) {
        desktop = CreateDesktopBackend();
        std::string why;
        WindowOptions window;
        window.width = m_Options.width;
        window.height = m_Options.height;
        window.fullscreen = m_Options.fullscreen;
        if (m_Options.gles) window.api = GraphicsApi::Gles30;
        if (!desktop) {
            std::cerr << "gloamwick: no display: running headless" << std::endl;
        } else if (!desktop->Open(window, &why)) {
            // One line, whatever the backend's reason says.
            if (why.rfind("no display", 0) == 0)
                std::cerr << "gloamwick: " << why << ": running headless" << std::endl;
            else
                std::cerr << "gloamwick: no display (" << (why.empty() ? "the window did not open" : why)
                          << "): running headless" << std::endl;
            // A window that failed to open is dropped, so all later checks of desktop take the
            // headless path.
            desktop.reset();
        }
    }

    // Sound goes to the speakers only when someone is playing in a window; screenshot runs and
    // headless runs record it.
    Audio::UseDevice(desktop && m_Options.screenshot.empty());
    RegisterScreenshotCommand(desktop.get());
    // The backquote console lives in the window; a headless run has only its script.
    if (desktop) engine.GetSubsystem<ConsoleOverlay>();

    std::optional<ScriptRunner> script;
    if (!m_Options.exec.empty()) {
        std::string err;
        script = ScriptRunner::FromFile(m_Options.exec, err);
        // A script that cannot be read ends the run before the scene is loaded.
        if (!script) {
            Log::Error("gloamwick: {}", err);
            Console::RemoveCommand("screenshot");
            if (desktop) desktop->Close();
            return 1;
        }
    }

    if (!engine.Scenes().Load(m_Options.scene)) {
        Log::Error("gloamwick: scene {} did not load", m_Options.scene);
        Console::RemoveCommand("screenshot");
        if (desktop) desktop->Close();
        return 1;
    }

    Loop(engine, console, script ? &*script : nullptr, desktop.get());
    Console::RemoveCommand("screenshot");
    if (desktop) desktop->Close();

    // There may be no active scene by now; the summary then shows 0 objects and an empty name.
    const Scene* scene = engine.Scenes().Active();
    m_Summary = fmt::format("gloamwick: {} frames, {:.2f} s game time, {} objects in scene {}", m_Frames,
                            Time::Now(), scene ? scene->ObjectCount() : 0, scene ? scene->Name() : "");
    *m_Out << m_Summary << std::endl;
    // One failed expectation or console error is enough for exit code 1, even if the run went on
    // to its normal end.
    const bool failed = console.FailureCount() > 0 || console.ErrorCount() > 0 || m_ScreenshotFailed;
    return failed ? 1 : 0;
}

int App::Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(args, options, error)) {
        std::cerr << "gloamwick: " << error << "\n" << AppOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << AppOptions::Usage();
        return 0;
    }
    // Scripted and headless runs keep the terminal for their output; problems still show.
    if (!options.verbose && (options.headless || !options.exec.empty()))
        Log::SetConsoleLevel(LogLevel::Warning);
    App app(std::move(options));
    return app.Run();
}

}  // namespace eng
