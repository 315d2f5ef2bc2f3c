#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nettest {

// A real HTTP server on 127.0.0.1 at a free port, running while the object lives. Handlers that
// stall watch Stopping() so that the test ends at once.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return m_Server; }

    void Start() {
        // One request per connection: a kept-alive connection would hold Stop() for its timeout.
        m_Server.set_keep_alive_max_count(1);
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        m_Stopping = true;
        if (m_Thread.joinable()) {
            m_Server.stop();
            m_Thread.join();
        }
    }
    bool Stopping() const { return m_Stopping; }
    // Sleeps up to `seconds`, ending early when the server stops.
    void Stall(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_Stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    int Port() const { return m_Port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }

    // A port nothing listens on (bound for a moment and let go).
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);  // never listened on: connecting is refused
        return port;
    }

private:
    httplib::Server m_Server;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    int m_Port = 0;
};

}  // namespace nettest
