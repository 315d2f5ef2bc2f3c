/*
 * Splits a script into lines and feeds them to a console, pausing whenever the console has frames
 * pending and resuming at the next Advance.
 */
#include "engine/console/ScriptRunner.h"

#include "engine/console/Console.h"
#include "engine/core/TextFile.h"

namespace eng {

ScriptRunner::ScriptRunner(std::string_view text, std::string origin) : m_Origin(std::move(origin)) {
    size_t start = 0;
    // The <= keeps the last line when it is empty: "a\n" gives "a" and "". Blank lines are kept so
    // that positions match the line numbers in the file.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_Lines.push_back(std::move(line));
        start = end + 1;
    }
}

std::optional<ScriptRunner> ScriptRunner::FromFile(const std::string& path, std::string& error) {
    auto text = TextFile::Read(path, FileKind::Script, &error);
    if (!text) return std::nullopt;
    const size_t slash = path.find_last_of('/');
    return ScriptRunner(*text, slash == std::string::npos ? path : path.substr(slash + 1));
}

void ScriptRunner::Advance(Console& console) {
    while (!Finished() && console.PendingFrames() == 0 && !console.QuitRequested()) {
        // Moved on before the line runs, so a line that asks for frames isn't run again on
        // resuming.
        const size_t i = m_Next++;
        console.SetLocation(m_Origin, static_cast<int>(i + 1));
        console.Execute(m_Lines[i]);
    }
    console.SetLocation("", 0);
}

}  // namespace eng
