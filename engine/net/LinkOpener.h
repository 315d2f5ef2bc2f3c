#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Opens web addresses outside the game (store pages, the maker's pages) and nothing else. Addresses
// often come from a remote document, so each is checked first: only http and https with a host, and
// the store's own "market://" links; no control characters, spaces or raw non-ASCII bytes; at most
// kMaxLength characters. A refused address is logged with its reason and never reaches the system.
// Opening goes through SDL_OpenURL (an argument vector, no shell); store links have no store on the
// desktop and are only logged.
class LinkOpener {
public:
    static constexpr std::size_t kMaxLength = 2048;

    // Why the address may not be opened; empty when it may.
    static std::string Refusal(std::string_view url);
    // True when the address was handed to the system (or to the launcher set for tests).
    static bool Open(std::string_view url);

    // Replaces what actually opens an accepted http(s) address (tests record instead); an empty
    // function restores the system's.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace eng
