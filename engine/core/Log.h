#pragma once
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The game's log: spdlog underneath, three levels. Text only ever goes to the log, never to a caller.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Quiet mode keeps info lines off the terminal (tests, scripted runs); warnings and errors still show.
    static void SetConsoleLevel(LogLevel level);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives; tests read what the game said.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

    void Add(LogLevel level, std::string_view text);

private:
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
};

}  // namespace eng
