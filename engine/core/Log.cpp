/*
 * Sends each message to a coloured stderr logger and then to every registered LogCapture. Captures
 * register themselves on construction and leave on destruction, with one mutex guarding the list
 * and another guarding each capture's lines.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {
namespace {

std::mutex g_CaptureMutex;
std::vector<LogCapture*> g_Captures;

spdlog::logger& Logger() {
    // Built on first use; the language guarantees that concurrent first calls initialise it once.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("gloamwick", sink);
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    switch (level) {
        // The text is passed as an argument, not as the format, so braces in it are printed
        // literally.
        case LogLevel::Info: Logger().info("{}", text); break;
        case LogLevel::Warning: Logger().warn("{}", text); break;
        case LogLevel::Error: Logger().error("{}", text); break;
    }
    // Captures receive lines the console level filters out. The lock is held during delivery, so a
    // capture cannot be destroyed halfway through an Add.
    std::lock_guard lock(g_CaptureMutex);
    for (LogCapture* c : g_Captures) c->Add(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Info: Logger().set_level(spdlog::level::info); break;
        case LogLevel::Warning: Logger().set_level(spdlog::level::warn); break;
        case LogLevel::Error: Logger().set_level(spdlog::level::err); break;
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_CaptureMutex);
    g_Captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_CaptureMutex);
    g_Captures.erase(std::remove(g_Captures.begin(), g_Captures.end(), this), g_Captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(m_Mutex);
    m_Lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

// Takes no lock itself because Count locks m_Mutex, which is not recursive.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(m_Mutex);
    int n = 0;
    for (const auto& l : m_Lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

}  // namespace eng
