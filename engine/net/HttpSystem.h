#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/net/HttpClient.h"

namespace eng {

class Texture;

// The HTTP client of one engine. Finished requests are handed to their callbacks at the start of the
// frame, after the input snapshot, so game code sees results at one fixed point of the frame and
// never on another thread.
class HttpSystem : public Subsystem {
public:
    HttpSystem();
    ~HttpSystem() override;
    HttpClient& Client() { return *m_Client; }

private:
    std::unique_ptr<HttpClient> m_Client;
};

// What game code calls. A callback may outlive the component that asked: capture a Ref and check it.
class Http {
public:
    using TextCallback = std::function<void(const HttpResult&)>;
    using ImageCallback = std::function<void(std::shared_ptr<Texture> picture, const HttpResult&)>;

    static void Send(HttpRequest request, TextCallback done);
    static void Get(std::string url, TextCallback done);
    // POST of one form (application/x-www-form-urlencoded); the body must come back as UTF-8 text.
    static void PostForm(std::string url, std::vector<std::pair<std::string, std::string>> form,
                         TextCallback done);
    // GET of a PNG or JPEG, decoded off the game thread; `picture` is null when anything failed.
    static void GetImage(std::string url, ImageCallback done);
};

}  // namespace eng
