/*
 * Checks how JAdController gets its ads document over HTTP, using a loopback server whose routes
 * answer properly or fail in one particular way. Run points the download address at a route,
 * starts the ads object and steps frames until a document is in place, returning the longest
 * frame. The sno value tells which document won: 500 is the served one, 77 the kept copy and 1 the
 * shipped one.
 */
#include <chrono>
#include <fstream>

#include "engine/core/TextFile.h"
#include "engine/net/LoopbackServer.h"
#include "tests/game/ads/AdsRig.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kServed = "sno:500#c#a#u#pages:levelFail:ad#timing:i:30|v:60";
constexpr const char* kCached = "sno:77#c#a#u#pages:levelFail:ad";

class AdsFetchTest : public adstest::AdsRig {
protected:
    void SetUp() override {
        AdsRig::SetUp();
        auto& r = server.Routes();
        r.Post("/config", [this](const httplib::Request& req, httplib::Response& res) {
            posted = req.body;
            res.set_content(kServed, "text/plain");
        });
        r.Post("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The three-second stall outlasts the 1000 ms fetch timeout that Start sets, so this valid
        // document arrives too late to count.
        r.Post("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.Stall(3);
            res.set_content(kServed, "text/plain");
        });
        // Announces 4000 bytes but sends 1049, the 49 of kServed and 1000 of padding, then returns
        // false and so ends the transfer short. What arrives opens with a complete document, so
        // accepting a truncated body would show up as sno 500.
        r.Post("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(4000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                const std::string half = std::string(kServed) + std::string(1000, '#');
                sink.write(half.data(), half.size());
                return true;
            });
        });
        r.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100u << 20, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         static const std::string chunk(64 * 1024, '#');
                                         if (offset >= (100u << 20)) return false;
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        r.Post("/tofile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // The bytes ff and fe never occur in UTF-8 and c0 af is an overlong form, yet the text
        // opens with a readable sno:9, so accepting it would be noticed.
        r.Post("/notutf8", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("sno:9#\xff\xfe#\xc0\xaf", "text/plain");
        });
        server.Start();
    }

    // Starts the mediator against `path` and steps real frames until it has a document.
    double Run(const std::string& path) {
        // With position 0, rfind is a prefix test: a full URL is used as it stands, while a route
        // such as /500 gets the server's address in front.
        JAds::xmlUrlAndroid = path.rfind("http", 0) == 0 ? path : server.Url(path);
        Start();
        double longest = 0;
        // The limit only keeps a mediator that never gets a document from hanging the test, so
        // callers still have to assert IsConfigured afterwards.
        const auto end = Clock::now() + std::chrono::seconds(6);
        while (!JAdController::instance->IsConfigured() && Clock::now() < end) {
            const auto t = Clock::now();
            engine.Step(0.02f);
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return longest;
    }

    nettest::LoopbackServer server;
    std::string posted;
};

TEST_F(AdsFetchTest, TheServedDocumentIsPostedForParsedAndKept) {
    Run("/config");
    ASSERT_TRUE(JAdController::instance->IsConfigured());
    EXPECT_EQ(posted, "appid=" + JAds::appId);
    EXPECT_EQ(AdsDataHelper::instance->sno, 500);
    EXPECT_EQ(eng::TextFile::Read(JAdController::CacheFile(), 4096, "cache").value_or(""), kServed);
}

struct FailedFetch {
    const char* path;  // empty: a port nothing listens on
    bool kept;         // a copy of an earlier document is in the data directory
};

class AdsFetchFailureTest : public AdsFetchTest, public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(AdsFetchFailureTest, FallsBackToTheKeptCopyElseTheShippedDocumentWithoutStallingAFrame) {
    const FailedFetch c = GetParam();
    if (c.kept) {
        // SetUp removed the data directory, so it must exist again before the stream can create
        // the copy.
        std::filesystem::create_directories(dataDir);
        std::ofstream(JAdController::CacheFile()) << kCached;
    }
    std::string path = c.path;
    if (path.empty()) {
        JAds::xmlUrlAndroid =
            "http://127.0.0.1:" + std::to_string(nettest::LoopbackServer::FreePort()) + "/x";
        path = JAds::xmlUrlAndroid;
    }
    const auto start = Clock::now();
    const double longest = Run(path);
    ASSERT_TRUE(JAdController::instance->IsConfigured());
    EXPECT_EQ(AdsDataHelper::instance->sno, c.kept ? 77 : 1);
    // A download made inside a frame would hold that frame for about the one-second timeout in the
    // stall case, four times this limit.
    EXPECT_LT(longest, 0.25) << "the fetch ran inside a frame";
    // Connecting may take 0.5 s and fetching 1 s, which leaves a second to spare, while sitting
    // out the three-second stall would fail.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.5);
    if (c.kept)
        EXPECT_EQ(eng::TextFile::Read(JAdController::CacheFile(), 4096, "cache").value_or(""), kCached)
            << "a failure never replaces the kept copy";
}

const FailedFetch kFailures[] = {
    {"", false},        {"", true},        {"/500", false},     {"/500", true},     {"/stall", false},
    {"/stall", true},   {"/cut", false},   {"/cut", true},      {"/huge", false},   {"/huge", true},
    {"/tofile", false}, {"/tofile", true}, {"/notutf8", false}, {"/notutf8", true},
};

INSTANTIATE_TEST_SUITE_P(Failures, AdsFetchFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailedFetch>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // leading slash is skipped: /500 with a copy becomes 500_kept.
                             std::string n = i.param.path[0] ? i.param.path + 1 : "refused";
                             return n + (i.param.kept ? "_kept" : "_nothing_kept");
                         });

}  // namespace
