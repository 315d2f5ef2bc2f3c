#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One HTTP exchange as the game asks for it. The limits keep a slow or hostile server from holding
// the game: every request ends within totalTimeoutMs and never buffers more than maxBodyBytes.
struct HttpRequest {
    enum class Method { Get, PostForm };

    Method method = Method::Get;
    std::string url;
    // Sent as application/x-www-form-urlencoded for PostForm.
    std::vector<std::pair<std::string, std::string>> form;

    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = 1 << 20;
    long maxRedirects = 3;
    // The body must be valid UTF-8 text (documents, not pictures).
    bool requireUtf8 = false;
    // The body is a picture (PNG, JPEG): it is decoded on the worker into HttpResult's pixels, and a
    // body that does not decode fails the request.
    bool decodeImage = false;
};

}  // namespace eng
