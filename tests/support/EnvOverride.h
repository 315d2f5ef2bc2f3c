#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Sets (or, given nothing, clears) one environment variable for its lifetime and puts back what was
// there before, so a test never leaves a later one pointing at the user's own folders.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (m_Old)
            ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name.c_str());
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

}  // namespace testsupport
