/*
 * Draws the ad screens in a real window on a virtual X display and judges them by counting bright
 * or amber pixels inside fixed rectangles. A loopback HTTP server supplies the pictures, and its
 * address reaches the ads code through an environment variable, so the server must be running and
 * the variable set before JAds::Load. Each test then triggers a screen through JAllCalls, steps
 * some frames so it gets drawn, and takes a shot to count in.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/net/LoopbackServer.h"
#include "engine/platform/Settings.h"
#include "engine/render/PngFile.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/JMoreGameList.h"
#include "game/ads/TestAdNetwork.h"
#include "support/WindowShot.h"

// Mesa and D-Bus keep a few allocations for the whole process (see the engine's window tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(eng::Resources::FullPath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rows bottom to top: y = 0 is the bottom of the screen, as interface rects count.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Four bytes per pixel with no row padding: in a 1280 wide shot, (10, 2) starts at byte (2 *
    // 1280 + 10) * 4 = 10280. Nothing is checked here; Count clamps its coordinates first.
    const std::uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& test) const {
        // Both ends are inclusive, so 0..150 by 0..150 covers 151 * 151 = 22801 pixels. An area
        // wholly outside the shot counts 0.
        int n = 0;
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    int Bright(int x0, int y0, int x1, int y1) const {
        // Weighted brightness: pure green just passes at 0.59 * 255 = 150.45, while pure red
        // reaches only 76.5.
        return Count(x0, y0, x1, y1,
                     [](const std::uint8_t* p) { return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2] > 150; });
    }
    int Amber(int x0, int y0, int x1, int y1) const {
        // The margin over blue keeps white text out: 255 is not above 255 + 60, but (255, 180, 40)
        // passes.
        return Count(x0, y0, x1, y1,
                     [](const std::uint8_t* p) { return p[0] > 150 && p[1] > 100 && p[0] > p[2] + 60; });
    }
};

// The ads object of the shipped template in a real window, its pictures served from the loopback
// address, the way a player sees the test network's screens and the more-games list.
class AdsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from here with m_Backend still null, and TearDown runs all the same,
        // hence its null check.
        if (!m_X.Ok()) GTEST_SKIP() << m_X.Reason();
        const std::string picture = Bytes("images/items/axe.png"), logo = Bytes("images/splash/logo.png");
        server.Routes().Get(R"(/mobilegames/datagames/imgads/(.*))",
                            [picture, logo](const httplib::Request& req, httplib::Response& res) {
                                // The handler outlives SetUp, so it holds its own copies of both
                                // pictures. Paths matching neither name get a 404.
                                if (req.path.find("BigAdV1") != std::string::npos)
                                    res.set_content(logo, "image/png");
                                else if (req.path.find("_icon") != std::string::npos)
                                    res.set_content(picture, "image/png");
                                else
                                    res.status = 404;
                            });
        server.Start();
        ::setenv("GLOAMWICK_SERVER_ADS", server.Url("").c_str(), 1);
        JAds::Load();
        eng::Settings::SetInt("IsAccepted", 1);
        // The log is shared by the whole process; emptying it lets a test expect exactly one
        // entry.
        TestAdNetwork::ShowLog().clear();

        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend) << "no desktop backend registered";
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        ASSERT_TRUE(engine.Scenes().Load("AdsShowcase"));
        Frames(3);
    }
    void TearDown() override {
        if (m_Backend) m_Backend->Close();
        ::unsetenv("GLOAMWICK_SERVER_ADS");
        // Loaded again without the variable, so this test's server address does not linger for
        // later tests.
        JAds::Load();
    }
    // Software GL frames are slow: long waits take long frames.
    void Frames(int n, float dt = 1.0f / 60) {
        // dt is game time, not real time: ten frames of 0.1 advance the game by one second however
        // long they take to draw.
        for (int i = 0; i < n; ++i) {
            m_Backend->PumpEvents();
            engine.Step(dt);
            m_Backend->Present();
        }
    }
    Shot Take(const std::string& name) {
        Shot s;
        // A function that returns a value cannot use ASSERT, so a failed shot is recorded and the
        // test carries on.
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, s.w, s.h, s.px));
        return s;
    }

    // Members are destroyed in reverse order, so the display declared first outlives the window,
    // the engine and the server.
    XvfbDisplay m_X;
    nettest::LoopbackServer server;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
};

TEST_F(AdsWindowTest, AnInterstitialCoversTheScreenWithItsTitleAndACloseButton) {
    ASSERT_TRUE(JAdController::instance && JAdController::instance->IsConfigured());
    JAllCalls::ShowDirectAds();
    Frames(3);
    ASSERT_EQ(TestAdNetwork::ShowLog().size(), 1u);
    const Shot s = Take("gloamwick-ads-interstitial.png");
    // The rectangles below are fixed pixel positions and only hold at this width.
    ASSERT_EQ(s.w, 1280);
    EXPECT_GT(s.Bright(430, 560, 850, 600), 400) << "the title";
    EXPECT_GT(s.Bright(1090, 630, 1250, 690), 100) << "the close button's outline and label";
    EXPECT_EQ(s.Bright(0, 0, 150, 150), 0) << "the dark backdrop";
}

TEST_F(AdsWindowTest, TheRewardedVideoCountsDownWithoutACloseButton) {
    JAllCalls::ShowRewardedVideo();
    Frames(10, 0.1f);
    const Shot s = Take("gloamwick-ads-rewarded.png");
    EXPECT_GT(s.Amber(540, 145, 740, 180), 60) << "the countdown";
    // The same rectangle as the interstitial's close button, where that test needs more than 100
    // bright pixels.
    EXPECT_EQ(s.Bright(1090, 630, 1250, 690), 0) << "no close button before the end";
}

TEST_F(AdsWindowTest, TheMoreGamesListShowsThePicturesFetchedForItsThreeGames) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // The pictures arrive over HTTP in real time, so the wait is bounded by the steady clock, with
    // a short sleep in each pass.
    while (!(JMoreGameList::instance && JMoreGameList::instance->isMoreGameReady) &&
           std::chrono::steady_clock::now() < end) {
        Frames(1, 0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(JMoreGameList::instance->isMoreGameReady);
    JAllCalls::ShowMoreGames();
    Frames(3);
    const Shot s = Take("gloamwick-ads-moregames.png");
    for (const int x : {440, 640, 840})
        EXPECT_GT(s.Bright(x - 90, 330, x + 90, 510), 800) << "a picture at " << x;
    // Pictures sit 200 pixels apart, so a fourth would be centred at 1040 and fill 950 to 1130.
    EXPECT_EQ(s.Bright(950, 330, 1130, 510), 0) << "no fourth game";
    EXPECT_GT(s.Bright(380, 640, 900, 680), 300) << "the title";
}

}  // namespace
