/*
 * Checks addresses before handing them to the system. Open asks Refusal first and goes on only
 * with an empty reason; store links are then just logged, and the rest go to the launcher if one
 * is set, else to SDL. g_Launcher is shared state behind g_Mutex.
 */
#include "engine/net/LinkOpener.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::mutex g_Mutex;
LinkOpener::Launcher g_Launcher;

// What the log shows of a refused address: short, and with its control characters made visible.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 160)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            // Each such byte becomes four characters, a line feed reading \x0A, so it cannot break
            // the log line.
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    if (url.size() > 160) out += "...";
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SystemOpen(const std::string& url) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        Log::Info("Link not opened, the game has no window: {}", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Link could not be opened: {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::string LinkOpener::Refusal(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxLength) return "longer than " + std::to_string(kMaxLength) + " characters";
    // Checked before the scheme is cut out, so the reason built at the end quotes printable ASCII
    // only.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "control character in the address";
        if (u == ' ' || u > 0x7f) return "space or raw non-ASCII byte in the address";
    }
    const size_t colon = url.find(':');
    const size_t slash = url.find('/');
    // A slash ahead of the first colon means the colon is part of a path, as in a/b:c.
    if (colon == std::string_view::npos || colon == 0 || (slash != std::string_view::npos && slash < colon))
        return "relative address (no scheme)";
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") return "no host after the scheme";
        const std::string_view host = rest.substr(2);
        if (host.empty() || host.front() == '/' || host.front() == '?' || host.front() == '#' ||
            host.front() == '@')
            return "no host after the scheme";
        return {};
    }
    if (scheme == "market") {
        if (rest.substr(0, 2) != "//" || rest.size() <= 2) return "store link without a target";
        return {};
    }
    return "scheme \"" + scheme + "\" is not opened";
}

bool LinkOpener::Open(std::string_view url) {
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Warning("Link refused ({}): {}", why, Printable(url));
        return false;
    }
    const std::string accepted(url);
    // Refusal has passed the address, so these seven characters can only be the market scheme, in
    // any letter case.
    if (Lower(url.substr(0, 7)) == "market:") {
        Log::Info("Store link (no store on this desktop): {}", accepted);
        return false;
    }
    Launcher launcher;
    {
        std::lock_guard lock(g_Mutex);
        // Copied under the lock but called after it is released, so a launcher may itself call
        // SetLauncher.
        launcher = g_Launcher;
    }
    Log::Info("Opening link: {}", accepted);
    return launcher ? launcher(accepted) : SystemOpen(accepted);
}

void LinkOpener::SetLauncher(Launcher launcher) {
    std::lock_guard lock(g_Mutex);
    g_Launcher = std::move(launcher);
}

}  // namespace eng
