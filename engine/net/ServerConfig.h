#pragma once
#include <string>
#include <string_view>

namespace eng {

// Addresses of the servers the game talks to, by name, from content/config/servers.json
// ({"ads": "https://..."}). The environment variable GLOAMWICK_SERVER_<NAME> (upper case) wins, so
// that tests can point the game at a server of their own. Empty, with a logged error, when neither
// names one or the address is not http(s).
class ServerConfig {
public:
    static std::string Address(std::string_view name);
};

}  // namespace eng
