/*
 * Checks that an environment variable replaces a server's shipped address, and that a lookup by an
 * unknown name gives an empty string.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/net/ServerConfig.h"

namespace {

TEST(ServerConfigTest, TheContentFileNamesTheServerAndTheEnvironmentOverridesIt) {
    unsetenv("GLOAMWICK_SERVER_ADS");
    const std::string shipped = eng::ServerConfig::Address("ads");
    EXPECT_EQ(shipped.rfind("https://", 0), 0u) << shipped;

    setenv("GLOAMWICK_SERVER_ADS", "http://127.0.0.1:8123/", 1);
    EXPECT_EQ(eng::ServerConfig::Address("ads"), "http://127.0.0.1:8123");
    // Only the scheme makes this value unusable, so the lookup must return the address saved
    // earlier.
    setenv("GLOAMWICK_SERVER_ADS", "file:///tmp", 1);
    EXPECT_EQ(eng::ServerConfig::Address("ads"), shipped) << "a bad override is ignored";
    unsetenv("GLOAMWICK_SERVER_ADS");
    EXPECT_EQ(eng::ServerConfig::Address("nosuchserver"), "");
}

}  // namespace
