#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

// What the real gloamwick program printed (stdout and stderr together) and how it ended.
struct ProgramRun {
    std::string output;
    bool exited = false;  // ended normally rather than by a signal
    int exitCode = -1;
};

// Runs the built program with `args` (a shell command line tail) and waits for it; in `dir` when given
// (a path the test made, without quotes in it).
inline ProgramRun RunGameProgram(const std::string& args, const std::string& dir = "") {
    ProgramRun run;
    const std::string cmd = (dir.empty() ? "" : "cd '" + dir + "' && ") + std::string(GLOAMWICK_BUILD_DIR) +
                            "/gloamwick " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        run.output = "could not start: " + cmd;
        return run;
    }
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

// A console script from the source tree, run headless.
inline ProgramRun RunGameScript(const std::string& scriptInSourceTree, const std::string& flags = "") {
    return RunGameProgram("--headless " + flags + (flags.empty() ? "" : " ") + "--exec " +
                          std::string(GLOAMWICK_SOURCE_DIR) + "/" + scriptInSourceTree);
}

}  // namespace testsupport
