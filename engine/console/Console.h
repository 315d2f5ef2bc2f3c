#pragma once
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class ScriptRunner;

// One command line after the command word.
struct ConsoleArgs {
    std::string command;
    std::string rest;                // everything after the command word, trimmed
    std::vector<std::string> words;  // `rest` split at blanks; "quoted words" stay whole
};

// Named commands and variables: the developer console, scripted runs (`--exec`) and test scenarios
// all go through here. Lines run between frames; commands that need frames (wait, frames) ask for
// them and whoever drives the engine runs them (RunScript does it itself).
class Console {
public:
    using Command = std::function<void(Console&, const ConsoleArgs&)>;
    struct Variable {
        std::string help;
        std::function<nlohmann::json()> get;
        // Empty for read-only variables; returns an error text, or "" when the value was taken.
        std::function<std::string(const nlohmann::json&)> set;
    };

    // Other modules add their own commands (the desktop backend adds "screenshot").
    static void AddCommand(std::string name, std::string usage, Command fn);
    static void RemoveCommand(std::string_view name);
    static bool HasCommand(std::string_view name);
    static void AddVariable(std::string name, Variable variable);
    static void RemoveVariable(std::string_view name);
    static bool FindVariable(std::string_view name, Variable& out);
    // One line per command (with its usage) and variable.
    static std::vector<std::string> HelpLines();

    // Length of one scripted frame.
    static constexpr float kFrameDelta = 1.0f / 60.0f;

    explicit Console(Engine& engine);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    // The most recently made console still alive, or null.
    static Console* Current();

    // One line; false when it gave an error. Blank lines and # comments do nothing.
    bool Execute(std::string_view line);
    // Every line of `text` in turn, stepping the engine for the frames they ask for, until the end
    // or `quit`. Errors are reported and the script goes on. False when anything failed.
    bool RunScript(std::string_view text, const std::string& origin = "script");
    bool RunFile(const std::string& path);
    // Lines typed into the in-game console run before the next frame.
    void Queue(std::string line);
    void RunQueued();

    // Frames asked for and not yet run.
    long PendingFrames() const { return m_PendingFrames; }
    void RequestFrames(long frames) { m_PendingFrames += frames; }
    void FrameDone() {
        if (m_PendingFrames > 0) --m_PendingFrames;
    }
    // Steps the engine for every pending frame.
    void RunPendingFrames();
    long FramesRun() const { return m_FramesRun; }

    void RequestQuit() { m_Quit = true; }
    bool QuitRequested() const { return m_Quit; }

    // Output for the reader: stdout (or the stream given) and the capture.
    void Print(std::string_view line);
    // A one-line error naming the place in the script; goes to the log (stderr) and the capture.
    void Error(std::string_view message);
    // An error that also fails the run (a failed `expect`, a scene that did not load).
    void Fail(std::string_view message);
    int ErrorCount() const { return m_ErrorCount; }
    int FailureCount() const { return m_FailureCount; }
    const std::vector<std::string>& Output() const { return m_Output; }
    const std::vector<std::string>& Errors() const { return m_Errors; }
    void ClearOutput();
    // Where Print writes besides the capture (std::cout by default; null for the capture only).
    void SetEcho(std::ostream* out) { m_Echo = out; }

    // Names the place of the next lines in messages ("run.txt:12").
    void SetLocation(std::string origin, int line);
    Engine& GetEngine() { return m_Engine; }

private:
    bool Drive(ScriptRunner& runner);

    Engine& m_Engine;
    Console* m_Previous = nullptr;
    long m_PendingFrames = 0;
    long m_FramesRun = 0;
    bool m_Quit = false;
    int m_ErrorCount = 0;
    int m_FailureCount = 0;
    std::vector<std::string> m_Output, m_Errors;
    std::ostream* m_Echo;
    std::string m_Origin;
    int m_Line = 0;
    std::deque<std::string> m_Queue;
};

}  // namespace eng
