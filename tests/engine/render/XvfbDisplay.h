#pragma once
// A private X display for rendering tests: starts Xvfb on a free display number (Xvfb picks it and
// reports it through -displayfd), points DISPLAY at it and asks Mesa for software GL. Stops it again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbDisplay {
public:
    XvfbDisplay() {
        if (!Find("Xvfb", m_Path)) {
            m_Reason = "Xvfb is not installed (apt-get install xvfb)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_Reason = "pipe failed";
            return;
        }
        m_Pid = fork();
        if (m_Pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execl(m_Path.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Xvfb writes the display number once it accepts connections.
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            m_Reason = "Xvfb did not start";
            Stop();
            return;
        }
        m_Display = ":" + number;
        const char* old = std::getenv("DISPLAY");
        m_OldDisplay = old ? old : "";
        m_HadDisplay = old != nullptr;
        setenv("DISPLAY", m_Display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    ~XvfbDisplay() {
        Stop();
        if (m_Display.empty()) return;
        if (m_HadDisplay)
            setenv("DISPLAY", m_OldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Ok() const { return !m_Display.empty(); }
    const std::string& Reason() const { return m_Reason; }
    const std::string& Display() const { return m_Display; }

private:
    static bool Find(const std::string& name, std::string& out) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            const size_t colon = dirs.find(':', start);
            const std::string dir =
                dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) {
                out = candidate;
                return true;
            }
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return false;
    }
    void Stop() {
        if (m_Pid <= 0) return;
        // A SIGTERM that lands just before Xvfb goes back to waiting is only seen when its 10-minute
        // wait ends; ask again a few times, then kill it.
        int status = 0;
        for (int i = 0; i < 40; ++i) {
            if (i % 10 == 0) kill(m_Pid, SIGTERM);
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = -1;
                return;
            }
            usleep(50 * 1000);
        }
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }

    std::string m_Path, m_Reason, m_Display, m_OldDisplay;
    bool m_HadDisplay = false;
    pid_t m_Pid = -1;
};
