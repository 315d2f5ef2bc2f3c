#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataDirectory.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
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
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

struct Case {
    const char* what;
    std::optional<std::string> dataDir, xdg, home;
    std::string expected;
};

}  // namespace

TEST(DataDirectory, FollowsTheOverrideThenXdgThenHome) {
    const std::vector<Case> cases = {
        {"override wins", "/d/g", "/x", "/h", "/d/g"},
        {"empty override is unset", "", "/x", "/h", "/x/gloamwick"},
        {"xdg data home", std::nullopt, "/x", "/h", "/x/gloamwick"},
        {"relative xdg is ignored", std::nullopt, "rel/x", "/h", "/h/.local/share/gloamwick"},
        {"home", std::nullopt, std::nullopt, "/h", "/h/.local/share/gloamwick"},
    };
    for (const Case& c : cases) {
        EnvOverride d("GLOAMWICK_DATA_DIR", c.dataDir), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(eng::DataDirectory::Path(), std::filesystem::path(c.expected)) << c.what;
    }
}
