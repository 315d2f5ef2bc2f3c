/*
 * Runs text lines as commands or variable reads and writes, and steps the engine for the frames
 * they ask for. Commands and variables live in one registry shared by all consoles, while output,
 * errors, pending frames and the quit flag belong to each console. Scripts go through Drive, which
 * alternates between advancing the runner and running the frames it requested; typed lines wait in
 * a queue for RunQueued. Success is judged by comparing m_ErrorCount before and after, so a new
 * failure path has to go through Error or Fail to be noticed.
 */
#include "engine/console/Console.h"

#include <fmt/format.h>

#include <iostream>
#include <map>

#include "engine/console/JsonText.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct CommandEntry {
    std::string usage;
    Console::Command fn;
};

// std::less<> lets find take a string_view without building a string. The maps' sorted order is
// also the order of HelpLines.
struct Registry {
    std::map<std::string, CommandEntry, std::less<>> commands;
    std::map<std::string, Console::Variable, std::less<>> variables;
};

// Created on first use, so commands can be added from static initialisers in other source files,
// whatever order those run in.
Registry& Reg() {
    static Registry r;
    return r;
}

Console* g_Current = nullptr;

// Returns a view into the caller's text, which must outlive it. A trailing '\r' goes too, so lines
// with Windows endings work.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quote groups words only at the start of a word: `a "b c"` gives a and b c, but `x"y z"` gives
// x"y and z". There are no escapes, and "" gives an empty word.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string w;
        if (s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') w += s[i++];
            // Steps over the closing quote. When the quote was never closed, i ends one past the
            // size, which the loop conditions tolerate.
            ++i;
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') w += s[i++];
        }
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace

// Adding a name that exists replaces its entry.
void Console::AddCommand(std::string name, std::string usage, Command fn) {
    Reg().commands[std::move(name)] = CommandEntry{std::move(usage), std::move(fn)};
}

void Console::RemoveCommand(std::string_view name) {
    if (auto it = Reg().commands.find(name); it != Reg().commands.end()) Reg().commands.erase(it);
}

bool Console::HasCommand(std::string_view name) {
    return Reg().commands.find(name) != Reg().commands.end();
}

void Console::AddVariable(std::string name, Variable variable) {
    Reg().variables[std::move(name)] = std::move(variable);
}

void Console::RemoveVariable(std::string_view name) {
    if (auto it = Reg().variables.find(name); it != Reg().variables.end()) Reg().variables.erase(it);
}

std::vector<std::string> Console::HelpLines() {
    std::vector<std::string> out;
    for (const auto& [name, e] : Reg().commands) out.push_back(e.usage.empty() ? name : name + " " + e.usage);
    for (const auto& [name, v] : Reg().variables)
        out.push_back(fmt::format("{} (variable{}) {}", name, v.set ? "" : ", read-only", v.help));
    return out;
}

// Hands out a copy, which stays usable after the variable is removed; `out` is untouched when the
// name is unknown.
bool Console::FindVariable(std::string_view name, Variable& out) {
    auto it = Reg().variables.find(name);
    if (it == Reg().variables.end()) return false;
    out = it->second;
    return true;
}

Console::Console(Engine& engine) : m_Engine(engine), m_Previous(g_Current), m_Echo(&std::cout) {
    g_Current = this;
}

// Gives the role back to the console that was current before this one, so nested consoles are
// expected to end in reverse order of creation.
Console::~Console() {
    if (g_Current == this) g_Current = m_Previous;
}

Console* Console::Current() {
    return g_Current;
}

void Console::SetLocation(std::string origin, int line) {
    m_Origin = std::move(origin);
    m_Line = line;
}

void Console::Print(std::string_view line) {
    m_Output.emplace_back(line);
    if (m_Echo) {
        *m_Echo << line << '\n';
        m_Echo->flush();
    }
}

void Console::Error(std::string_view message) {
    const std::string where =
        m_Origin.empty() ? std::string("console") : fmt::format("{}:{}", m_Origin, m_Line);
    std::string line = fmt::format("{}: {}", where, message);
    ++m_ErrorCount;
    Log::Error("{}", line);
    // Moved last, since the log line above still needs the text.
    m_Errors.push_back(std::move(line));
}

// Counts in both totals, so a failure also makes Execute and Drive return false.
void Console::Fail(std::string_view message) {
    ++m_FailureCount;
    Error(message);
}

// The counters stay as they are: resetting them would upset the before-and-after comparison of a
// running Execute or Drive.
void Console::ClearOutput() {
    m_Output.clear();
    m_Errors.clear();
}

bool Console::Execute(std::string_view text) {
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() == '#') return true;
    const int errorsBefore = m_ErrorCount;
    const size_t space = line.find_first_of(" \t");
    ConsoleArgs args;
    // Without a blank, `space` is npos and substr takes the whole line.
    args.command = std::string(line.substr(0, space));
    args.rest = space == std::string_view::npos ? std::string() : std::string(Trim(line.substr(space)));
    args.words = Words(args.rest);

    auto& reg = Reg();
    try {
        // Commands are looked up first, so a command hides a variable of the same name.
        if (auto it = reg.commands.find(args.command); it != reg.commands.end()) {
            // A copy: the command may add or remove commands.
            const Command fn = it->second.fn;
            fn(*this, args);
        } else if (auto v = reg.variables.find(args.command); v != reg.variables.end()) {
            // Copied for the same reason as the command: the getter or setter may change the
            // registry.
            const Variable var = v->second;
            if (args.rest.empty()) {
                Print(fmt::format(R"({{"variable":{},"value":{}}})", JsonText::Dump(args.command),
                                  JsonText::Dump(var.get())));
            } else if (!var.set) {
                Error(fmt::format("{} is read-only", args.command));
            } else {
                nlohmann::json value;
                std::string err;
                if (!JsonText::Parse(args.rest, value, err))
                    Error(fmt::format("{}: {}", args.command, err));
                else if (err = var.set(value); !err.empty())
                    Error(fmt::format("{}: {}", args.command, err));
            }
        } else {
            Error(fmt::format("unknown command \"{}\" (help lists them)", args.command));
        }
    } catch (const std::exception& e) {
        // A throwing command becomes an ordinary error, so the script or queue carries on with its
        // next line.
        Error(fmt::format("{} failed: {}", args.command, e.what()));
    }
    return m_ErrorCount == errorsBefore;
}

void Console::RunPendingFrames() {
    // Both conditions are tested again after each step, so frames requested during a step are run
    // as well, and a quit leaves the rest pending.
    while (m_PendingFrames > 0 && !m_Quit) {
        m_Engine.Step(kFrameDelta);
        ++m_FramesRun;
        --m_PendingFrames;
    }
}

bool Console::Drive(ScriptRunner& runner) {
    const int errorsBefore = m_ErrorCount;
    for (;;) {
        runner.Advance(*this);
        if (m_Quit) break;
        // Pending frames come before the Finished test, so a wait on a script's last line still
        // gets its frames.
        if (m_PendingFrames > 0)
            RunPendingFrames();
        else if (runner.Finished())
            break;
    }
    return m_ErrorCount == errorsBefore;
}

bool Console::RunScript(std::string_view text, const std::string& origin) {
    ScriptRunner runner(text, origin);
    return Drive(runner);
}

bool Console::RunFile(const std::string& path) {
    std::string err;
    auto runner = ScriptRunner::FromFile(path, err);
    if (!runner) {
        Fail(err);
        return false;
    }
    return Drive(*runner);
}

void Console::Queue(std::string line) {
    m_Queue.push_back(std::move(line));
}

// Stops as soon as a line asks for frames; the lines behind it stay queued until those frames have
// run.
void Console::RunQueued() {
    while (!m_Queue.empty() && m_PendingFrames == 0 && !m_Quit) {
        // Taken off the queue before it runs, because the command may queue further lines itself.
        std::string line = std::move(m_Queue.front());
        m_Queue.pop_front();
        Execute(line);
    }
}

}  // namespace eng
