#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// What came back: a body with a 2xx status, or the reason there is none.
struct HttpResult {
    enum class Failure {
        None,
        BadAddress,  // not an http or https address
        Connect,     // refused, unreachable, name not found
        Timeout,     // connect or total time ran out
        HttpStatus,  // the server answered with a status outside 200..299
        TooLarge,    // the body passed the size cap
        Redirect,    // too many redirects, or one to another scheme
        Transfer,    // the connection broke in the middle, TLS failed, and the rest
        NotText,     // a text body that is not valid UTF-8
        NotImage,    // a picture body that does not decode (or is too large a picture)
        Cancelled,   // the client shut down first
    };

    Failure failure = Failure::None;
    long status = 0;
    std::string body;
    std::string error;  // for the log: "connect to 127.0.0.1 port 1 failed: Connection refused"
    std::string url;    // the address asked for
    // A decoded picture (decodeImage): RGBA rows bottom to top, as textures keep them.
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    bool Ok() const { return failure == Failure::None; }
};

const char* FailureName(HttpResult::Failure f);

}  // namespace eng
