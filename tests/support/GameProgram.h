#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// What the real gloamwick program printed (stdout and stderr together) and how it ended.
struct ProgramRun {
    std::string output;
    bool exited = false;  // ended normally rather than by a signal
    int exitCode = -1;
};

// Runs the built program with `args` (a shell command line tail) and waits for it; in `dir` when given
// (a path the test made, without quotes in it). A run started with no data directory in the environment
// gets a temporary one of its own, removed afterwards: the game writes its settings and its save there,
// never into the user's data directory.
inline ProgramRun RunGameProgram(const std::string& args, const std::string& dir = "") {
    ProgramRun run;
    std::string ownData;
    if (const char* data = std::getenv("GLOAMWICK_DATA_DIR"); !data || !*data) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gloamwick-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) ownData = pattern;
    }
    const std::string cmd = (dir.empty() ? "" : "cd '" + dir + "' && ") +
                            (ownData.empty() ? "" : "GLOAMWICK_DATA_DIR='" + ownData + "' ") +
                            std::string(GLOAMWICK_BUILD_DIR) + "/gloamwick " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) run.output.append(buf, n);
        const int status = ::pclose(p);
        run.exited = WIFEXITED(status);
        run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    } else {
        run.output = "could not start: " + cmd;
    }
    std::error_code ec;
    if (!ownData.empty()) std::filesystem::remove_all(ownData, ec);
    return run;
}

// A console script from the source tree, run headless.
inline ProgramRun RunGameScript(const std::string& scriptInSourceTree, const std::string& flags = "") {
    return RunGameProgram("--headless " + flags + (flags.empty() ? "" : " ") + "--exec " +
                          std::string(GLOAMWICK_SOURCE_DIR) + "/" + scriptInSourceTree);
}

}  // namespace testsupport
