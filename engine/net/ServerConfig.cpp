/*
 * Finds a server's base address by name: an environment variable wins, then config/servers.json,
 * else the result is an empty string with the reason logged. Trailing slashes are cut, so a path
 * starting with a slash can be appended.
 */
#include "engine/net/ServerConfig.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

bool LooksLikeServer(const std::string& a) {
    return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
}

}  // namespace

std::string ServerConfig::Address(std::string_view name) {
    std::string env = "GLOAMWICK_SERVER_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The name scores reads GLOAMWICK_SERVER_SCORES; an empty value counts as unset.
    if (const char* v = std::getenv(env.c_str()); v && *v) {
        std::string address = v;
        while (!address.empty() && address.back() == '/') address.pop_back();
        if (LooksLikeServer(address)) return address;
        // A bad override does not end the lookup; the file is tried next.
        Log::Error("{}: \"{}\" is not an http or https address; ignored", env, v);
    }
    const std::string path = Resources::FullPath("config/servers.json");
    std::string error;
    auto doc = JsonFile::Read(path, FileKind::Catalogue, &error);
    if (!doc) {
        Log::Error("Server addresses: {}", error);
        return {};
    }
    const auto it = doc->find(std::string(name));
    if (it == doc->end() || !it->is_string() || !LooksLikeServer(it->get<std::string>())) {
        Log::Error("{}: no http or https address for \"{}\"", path, name);
        return {};
    }
    std::string address = it->get<std::string>();
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace eng
