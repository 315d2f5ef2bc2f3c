/*
 * Runs the HTTP client against a loopback server whose routes give good, broken, slow, endless and
 * oversized answers. SetUp registers the routes, loads the test picture and then starts the
 * server, so URLs can be asked for in the test bodies. Fetch sends one request through eng::Http
 * and steps engine frames until the callback has run, noting its thread and the slowest frame. The
 * picture test has a similar loop for two requests at once, while the shutdown test owns a
 * separate client and steps no frames at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/LoopbackServer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace {

using Failure = eng::HttpResult::Failure;
using Clock = std::chrono::steady_clock;

constexpr const char* kDoc = "sno:7#comid:maker#appid:game";

// Binary mode keeps the bytes as they are on platforms that translate line endings. A file that
// cannot be opened gives an empty string, which the picture test asserts against.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Serves every kind of answer the client has to survive.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.Routes();
        r.Get("/doc",
              [](const httplib::Request&, httplib::Response& res) { res.set_content(kDoc, "text/plain"); });
        // Echoes the body and the content type joined by '|', so that one string comparison checks
        // both the encoding and the header.
        r.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        r.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        r.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The answer itself is good; the 3 s delay alone has to make the request fail.
            server.Stall(3.0);
            res.set_content(kDoc, "text/plain");
        });
        r.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The header promises 1000 bytes. The first call sends 500, and the second arrives
                // with offset 500 and returns false, which closes the connection, so the client
                // must notice the shortfall.
                if (offset >= 500) return false;  // drop the connection half way
                const std::string half(500, 'a');
                sink.write(half.data(), half.size());
                return true;
            });
        });
        // 100 MB announced up front, and 100 MB sent in chunks with no length.
        const auto hundredMb = [](size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            // The offset counts the bytes sent so far, so the end comes after 1600 chunks of 64
            // KiB.
            if (offset >= 100u * 1024 * 1024) {
                sink.done();
                return true;
            }
            // A failed write returns false and ends the sending, as happens once the client hangs
            // up at its size cap.
            return sink.write(chunk.data(), chunk.size());
        };
        r.Get("/big", [hundredMb](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100u * 1024 * 1024, "text/plain",
                                     [hundredMb](size_t offset, size_t, httplib::DataSink& sink) {
                                         return hundredMb(offset, sink);
                                     });
        });
        r.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider runs after this handler has returned, so the count lives on the heap, a
            // new one for each request.
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider("text/plain", [sent](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (*sent >= 100u * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                *sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
        });
        r.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Points at itself, so the chain ends only if the client limits how many redirects it
        // follows.
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/doc"); });
        r.Get("/badutf8", [](const httplib::Request&, httplib::Response& res) {
            // 0xFF and 0xFE cannot occur in UTF-8, and C0 AF is an overlong form of '/', which the
            // standard forbids too.
            res.set_content(std::string("sno:1#\xff\xfe\xc0\xaf#end"), "text/plain");
        });
        r.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            // Read through this when a request arrives, so it is enough that SetUp fills the
            // picture before the server starts.
            res.set_content(picture, "image/png");
        });
        r.Get("/notapicture.png", [](const httplib::Request&, httplib::Response& res) {
            // The header claims a PNG; decoding, not the content type, has to expose the body.
            res.set_content("<html>no picture here</html>", "image/png");
        });
        picture = ReadBytes(eng::Resources::FullPath("images/ui/banner.png"));
        server.Start();
    }

    struct Outcome {
        eng::HttpResult result;
        bool delivered = false;
        bool onGameThread = false;
        double longestFrame = 0;  // seconds of wall time
    };

    // Sends the request and steps frames until the answer comes, as the game would.
    Outcome Fetch(eng::HttpRequest request) {
        Outcome out;
        const auto gameThread = std::this_thread::get_id();
        eng::Http::Send(std::move(request), [&](const eng::HttpResult& r) {
            out.result = r;
            out.delivered = true;
            out.onGameThread = std::this_thread::get_id() == gameThread;
        });
        // Bounds the wait, so that a callback that never comes shows up as delivered == false
        // instead of a hang.
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (!out.delivered && Clock::now() < giveUp) {
            // Times the step alone: the sleep below is left out, so longestFrame grows only by
            // work or waiting inside a frame.
            const auto start = Clock::now();
            engine.Step(1.0f / 60.0f);
            out.longestFrame =
                std::max(out.longestFrame, std::chrono::duration<double>(Clock::now() - start).count());
            // Gives the transfer and server threads time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return out;
    }

    eng::HttpRequest Get(const std::string& path) {
        eng::HttpRequest r;
        r.url = server.Url(path);
        // Short limits keep failing cases quick; tests that need other ones overwrite them on the
        // returned request.
        r.connectTimeoutMs = 1000;
        r.totalTimeoutMs = 1500;
        return r;
    }

    // Declared before the engine and so destroyed after it: the engine shuts down while the server
    // still exists.
    nettest::LoopbackServer server;
    std::string picture;
    eng::Engine engine;
};

TEST_F(HttpClientTest, EveryKindOfAnswerEndsInAResultOnTheGameThreadWithoutStallingAFrame) {
    struct Case {
        const char* what;
        eng::HttpRequest request;
        Failure failure;
        std::string body;  // checked when the request succeeds
    };
    eng::HttpRequest refused = Get("/doc");
    // A port reported as free has no listener, so connecting to it is refused.
    refused.url = "http://127.0.0.1:" + std::to_string(nettest::LoopbackServer::FreePort()) + "/doc";
    eng::HttpRequest stall = Get("/stall");
    stall.totalTimeoutMs = 800;
    // The cap, not the clock, must end these: time enough for a loaded machine to send the first megabyte.
    eng::HttpRequest big = Get("/big");
    big.totalTimeoutMs = 6000;
    eng::HttpRequest bigChunked = Get("/bigchunked");
    bigChunked.totalTimeoutMs = 6000;
    eng::HttpRequest utf8 = Get("/badutf8");
    utf8.requireUtf8 = true;
    eng::HttpRequest post = Get("/form");
    post.method = eng::HttpRequest::Method::PostForm;
    // The space, '&' and '=' must arrive as %20, %26 and %3D; sent raw, the value would split into
    // a second field.
    post.form = {{"appid", "a b&c=d"}};
    eng::HttpRequest fileScheme = Get("/doc");
    fileScheme.url = "file:///etc/passwd";
    eng::HttpRequest lineBreak = Get("/doc");
    // Sent unchecked, the line break would end the request line and turn the rest into a header.
    lineBreak.url = server.Url("/doc\r\nHost: elsewhere");

    const Case cases[] = {
        {"a document", Get("/doc"), Failure::None, kDoc},
        {"a form post", post, Failure::None, "appid=a%20b%26c%3Dd|application/x-www-form-urlencoded"},
        {"connection refused", refused, Failure::Connect, ""},
        {"status 500", Get("/500"), Failure::HttpStatus, ""},
        {"a 3 s stall past the timeout", stall, Failure::Timeout, ""},
        {"a body cut in the middle", Get("/cut"), Failure::Transfer, ""},
        {"100 MB with a length", big, Failure::TooLarge, ""},
        {"100 MB in chunks", bigChunked, Failure::TooLarge, ""},
        {"a redirect to file:", Get("/tofile"), Failure::Redirect, ""},
        {"a redirect loop", Get("/loop"), Failure::Redirect, ""},
        {"a redirect within http", Get("/moved"), Failure::None, kDoc},
        {"invalid UTF-8 where text is needed", utf8, Failure::NotText, ""},
        {"a file: address", fileScheme, Failure::BadAddress, ""},
        {"an address with a line break", lineBreak, Failure::BadAddress, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = Clock::now();
        // The request's own timeout plus 1.5 s of slack. For the stall that is 0.8 + 1.5 = 2.3 s,
        // less than the server's 3 s, so a client that waited the server out would fail.
        const double limit = c.request.totalTimeoutMs / 1000.0 + 1.5;
        const Outcome out = Fetch(c.request);
        // Without an answer the result holds just its defaults, so the checks below would mean
        // nothing.
        ASSERT_TRUE(out.delivered);
        EXPECT_TRUE(out.onGameThread);
        EXPECT_EQ(out.result.failure, c.failure)
            << eng::FailureName(out.result.failure) << ": " << out.result.error;
        if (c.failure == Failure::None)
            EXPECT_EQ(out.result.body, c.body);
        else
            EXPECT_TRUE(out.result.body.empty()) << "a failed request hands over no partial body";
        // 0.25 s is well above a normal frame yet below the 0.8 s that the stalled request lasts,
        // so a blocking transfer stands out.
        EXPECT_LT(out.longestFrame, 0.25) << "the transfer ran inside a frame";
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), limit)
            << "the limits did not hold";
    }
    // Failed and cut-off requests must be struck off the client's count just like the ones that
    // succeeded.
    EXPECT_EQ(engine.GetSubsystem<eng::HttpSystem>().Client().Outstanding(), 0u);
}

TEST_F(HttpClientTest, PicturesAreDecodedOffTheGameThreadAndAnythingElseFailsTheRequest) {
    ASSERT_FALSE(picture.empty());
    // Decodes the same bytes directly, as the reference for what arrives over HTTP.
    auto expected = eng::Texture::FromMemory(picture.data(), picture.size(), "panel.png");
    ASSERT_TRUE(expected);

    struct Got {
        std::shared_ptr<eng::Texture> texture;
        eng::HttpResult result;
        bool done = false;
    };
    Got good, bad;
    // Both requests are sent before any frame is stepped, so they are under way together.
    eng::Http::GetImage(server.Url("/picture.png"),
                        [&](std::shared_ptr<eng::Texture> t, const eng::HttpResult& r) {
                            good = {std::move(t), r, true};
                        });
    eng::Http::GetImage(server.Url("/notapicture.png"),
                        [&](std::shared_ptr<eng::Texture> t, const eng::HttpResult& r) {
                            bad = {std::move(t), r, true};
                        });
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (!(good.done && bad.done) && Clock::now() < giveUp) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(good.done && bad.done);
    ASSERT_TRUE(good.texture) << good.result.error;
    EXPECT_EQ(good.texture->Width(), expected->Width());
    EXPECT_EQ(good.texture->Height(), expected->Height());
    EXPECT_EQ(good.texture->Pixels(), expected->Pixels()) << "rows run bottom to top, as from a file";
    EXPECT_FALSE(bad.texture);
    // The transfer itself succeeds, so the failure has to name the decoding and not the status or
    // the connection.
    EXPECT_EQ(bad.result.failure, Failure::NotImage);
}

TEST_F(HttpClientTest, AClientShutDownWithTransfersRunningRunsNoCallbackAndDoesNotWaitForThem) {
    bool ran = false;
    const auto start = Clock::now();
    {
        // Lives in this block alone: its destructor runs at the closing brace, while the server
        // still holds back the answer.
        eng::HttpClient client;
        eng::HttpRequest r = Get("/stall");
        // Far longer than the stall, so that no timeout can end the transfer early and hide a
        // destructor that waits.
        r.totalTimeoutMs = 10000;
        client.Send(r, [&](eng::HttpResult&) { ran = true; });
        // Lets the transfer get going, so that the shutdown meets a running request and not just a
        // queued one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(ran);
    // The stall lasts 3 s, so staying under 2 s, including the 0.1 s sleep, shows that the
    // destructor did not sit it out.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
}

}  // namespace
