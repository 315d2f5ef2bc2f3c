/*
 * Checks which addresses LinkOpener::Open passes on and what it logs about each. The fixture swaps
 * in a launcher that stores the address and reports success, so the tests compare the return
 * value, the stored list and the captured log. The launcher is set through a static call and so
 * outlasts a test unless it is reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LinkOpener.h"

namespace {

// Records what would have been opened instead of starting a browser.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LinkOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The launcher captured this, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { eng::LinkOpener::SetLauncher({}); }
    std::vector<std::string> opened;
};

TEST_F(LinkOpenerTest, OnlyWebAndStoreAddressesPassAndEveryRefusalIsLogged) {
    struct Case {
        const char* what;
        std::string url;
        bool launched;  // handed to the system
        const char* logged;
    };
    // The NUL row gives its length, 20 + 1 + 1 = 22, because a plain C string would end at the NUL
    // and leave a good address.
    const Case cases[] = {
        {"https store page", "https://store.example.com/details?id=com.maker.game", true, "Opening link"},
        {"plain http, upper-case scheme", "HTTP://example.com/", true, "Opening link"},
        {"store scheme", "market://details?id=com.maker.game", false, "Store link"},
        {"javascript:", "javascript:alert(document.cookie)", false, "Link refused"},
        {"file:", "file:///etc/passwd", false, "Link refused"},
        {"a newline", "https://example.com/\nrm -rf ~", false, "control character"},
        {"a NUL", std::string("https://example.com/\0x", 22), false, "control character"},
        {"a shell-looking space", "https://example.com/ ; reboot", false, "Link refused"},
        {"a relative path", "../../etc/passwd", false, "relative address"},
        {"a path with a colon later", "games/a:b", false, "relative address"},
        {"no host", "https:///path", false, "no host"},
        {"a 10 kB address", "https://example.com/" + std::string(10 * 1024, 'a'), false, "longer than"},
        {"an empty address", "", false, "empty address"},
        {"raw non-ASCII", "https://ex\xc3\xa4mple.com/", false, "non-ASCII"},
        {"a store link without target", "market:", false, "store link without a target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture, so an address from an earlier row would spoil the
        // count.
        opened.clear();
        eng::LogCapture log;
        EXPECT_EQ(eng::LinkOpener::Open(c.url), c.launched);
        EXPECT_EQ(opened.size(), c.launched ? 1u : 0u);
        if (c.launched) EXPECT_EQ(opened.front(), c.url);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(LinkOpenerTest, ARefusedAddressIsLoggedShortAndWithItsControlCharactersVisible) {
    eng::LogCapture log;
    EXPECT_FALSE(eng::LinkOpener::Open("https://example.com/\r\n" + std::string(5000, 'b')));
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines().front().text;
    // Looks for the escapes spelled out as text, a backslash followed by x0D and x0A, not for the
    // raw characters.
    EXPECT_NE(line.find("\\x0D\\x0A"), std::string::npos) << line;
    // Far below the 5000 letters of the address, so it must have been shortened.
    EXPECT_LT(line.size(), 300u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
