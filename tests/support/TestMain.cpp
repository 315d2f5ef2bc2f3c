#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

// Every test program gets its own data directory so that no test touches the player's settings.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
