/*
 * Gives a fuzzing process its own temporary folder and points the engine's data directory at it
 * through the environment. The first Get() does this setup, so it has to come before code that
 * reads those variables.
 */
#include "support/FuzzWorkspace.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace fuzz {

FuzzWorkspace& FuzzWorkspace::Get() {
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace() {
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running side by side out of each other's files.
    m_Dir = fs::temp_directory_path() / ("gloamwick-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(m_Dir / "data");
    ::setenv("GLOAMWICK_DATA_DIR", (m_Dir / "data").c_str(), 1);
    // Inputs name content by path (templates, clips, sounds): the real content folder.
    if (!std::getenv("GLOAMWICK_CONTENT_DIR"))
        ::setenv("GLOAMWICK_CONTENT_DIR", GLOAMWICK_SOURCE_DIR "/content", 1);
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
}

FuzzWorkspace::~FuzzWorkspace() {
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
}

void FuzzWorkspace::ForgetNavCache() const {
    std::error_code ec;
    std::filesystem::remove_all(m_Dir / "data" / "navcache", ec);
}

std::string FuzzWorkspace::Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path p = m_Dir / name;
    // Truncating means a reused name holds just the newest input.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p.string();
}

}  // namespace fuzz
