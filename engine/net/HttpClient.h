#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

namespace eng {

// HTTP and HTTPS on libcurl. Transfers run on one worker thread, many at a time; their results wait
// there until the game thread calls Deliver(), which runs each request's callback. No callback ever
// runs on the worker, so callbacks may touch the scene freely.
//
// Only http and https are spoken, redirects stay within them, TLS peers and host names are verified,
// and every request has connect and total timeouts and a body size cap (see HttpRequest).
class HttpClient {
public:
    using Callback = std::function<void(HttpResult&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; `done` runs once, in a later Deliver() on the game thread. A client
    // destroyed first stops its transfers and runs none of the callbacks still waiting.
    std::uint64_t Send(HttpRequest request, Callback done);
    // Runs the callbacks of every finished request; returns how many ran. Game thread only.
    int Deliver();
    // Requests sent whose callback has not run yet.
    std::size_t Outstanding() const { return m_Callbacks.size(); }
    // Blocks until a result is waiting for Deliver() or `timeoutMs` passes (tools and tests only).
    bool WaitForResult(int timeoutMs);

    // Decoded pictures are refused beyond this many pixels a side.
    static constexpr int kMaxImageSide = 4096;

private:
    struct Job {
        std::uint64_t id = 0;
        HttpRequest request;
    };
    struct Done {
        std::uint64_t id = 0;
        HttpResult result;
    };
    void Run();

    std::thread m_Worker;
    mutable std::mutex m_Mutex;
    std::condition_variable m_ResultReady;
    std::deque<Job> m_Incoming;
    std::deque<Done> m_Finished;
    std::atomic<bool> m_Stop{false};
    void* m_Multi = nullptr;  // CURLM*: transfers run on the worker; wakeups come from any thread
    std::uint64_t m_NextId = 1;
    std::map<std::uint64_t, Callback> m_Callbacks;  // game thread only
};

}  // namespace eng
