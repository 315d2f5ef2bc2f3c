/*
 * Works out the per-user data directory from environment variables, with the account's password
 * entry as the fallback for home; it creates nothing on disk.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace eng {
namespace {

// Unset and empty variables both come back as an empty view, so callers treat them alike.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path Home() {
    if (std::string_view home = Env("HOME"); !home.empty()) return std::filesystem::path(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return std::filesystem::path(pw->pw_dir);
    return {};
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    if (std::string_view dir = Env("GLOAMWICK_DATA_DIR"); !dir.empty()) return std::filesystem::path(dir);
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would follow the working directory.
    if (std::filesystem::path xdg(Env("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "gloamwick";
    std::filesystem::path home = Home();
    // Without this check the result would be the relative path .local/share/gloamwick, which
    // follows the working directory.
    if (home.empty()) return {};
    return home / ".local" / "share" / "gloamwick";
}

}  // namespace eng
