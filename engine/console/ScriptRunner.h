#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Console;

// A console script run a piece at a time, so that the frames it waits for can be run by whoever
// drives the engine (the headless loop, the desktop loop, a test).
class ScriptRunner {
public:
    ScriptRunner(std::string_view text, std::string origin);
    // Null with the reason when the file cannot be read.
    static std::optional<ScriptRunner> FromFile(const std::string& path, std::string& error);

    // Runs lines until one asks for frames, the console is told to quit, or the script ends.
    void Advance(Console& console);
    bool Finished() const { return m_Next >= m_Lines.size(); }
    const std::string& Origin() const { return m_Origin; }

private:
    std::vector<std::string> m_Lines;
    std::string m_Origin;
    size_t m_Next = 0;
};

}  // namespace eng
