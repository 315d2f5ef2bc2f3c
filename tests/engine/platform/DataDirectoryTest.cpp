/*
 * Sets the three environment variables that can decide the data directory, one table row at a
 * time, and compares the path that comes out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataDirectory.h"
#include "tests/support/EnvOverride.h"

namespace {

struct Case {
    const char* what;
    std::optional<std::string> dataDir, xdg, home;
    std::string expected;
};

}  // namespace

TEST(DataDirectory, FollowsTheOverrideThenXdgThenHome) {
    // Only the fallbacks extend what they are given: /d/g comes back as it is, /x gains gloamwick,
    // and /h gains .local/share/gloamwick.
    const std::vector<Case> cases = {
        {"override wins", "/d/g", "/x", "/h", "/d/g"},
        {"empty override is unset", "", "/x", "/h", "/x/gloamwick"},
        {"xdg data home", std::nullopt, "/x", "/h", "/x/gloamwick"},
        {"relative xdg is ignored", std::nullopt, "rel/x", "/h", "/h/.local/share/gloamwick"},
        {"home", std::nullopt, std::nullopt, "/h", "/h/.local/share/gloamwick"},
    };
    for (const Case& c : cases) {
        testsupport::EnvOverride d("GLOAMWICK_DATA_DIR", c.dataDir), x("XDG_DATA_HOME", c.xdg),
            h("HOME", c.home);
        EXPECT_EQ(eng::DataDirectory::Path(), std::filesystem::path(c.expected)) << c.what;
    }
}
