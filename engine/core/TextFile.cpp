/*
 * Checks that a path names a regular file within the size limit, then reads it in binary chunks
 * into one string. The FileKind overload looks up the limit and its label and passes them to the
 * other, which reports a failure through the optional error pointer and returns nullopt.
 */
#include "engine/core/TextFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

std::string Size(std::size_t bytes) {
    // Exact multiples are shown as MiB: 2097152 gives "2 MiB", 1572864 gives "1572864 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return fmt::format("{} MiB", bytes / (1024 * 1024));
    return fmt::format("{} bytes", bytes);
}

}  // namespace

std::optional<std::string> TextFile::Read(const std::string& path, FileKind kind, std::string* error) {
    return Read(path, MaxFileBytes(kind), FileKindName(kind), error);
}

std::optional<std::string> TextFile::Read(const std::string& path, std::size_t maxBytes, const char* kindName,
                                          std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& problem) -> std::optional<std::string> {
        if (error) *error = path + ": " + problem;
        return std::nullopt;
    };
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return fail("cannot be read");
    if (fs::is_directory(st)) return fail("is a folder, not a file");
    // Checked before opening, since opening a pipe could block.
    if (!fs::is_regular_file(st)) return fail("is not a regular file");
    const auto tooLarge = [&] {
        return fail(fmt::format("larger than the {} {} may hold", Size(maxBytes), kindName));
    };
    const std::uintmax_t size = fs::file_size(path, ec);
    // A failed size query is not an error here, as the read loop enforces the limit too. Exactly
    // maxBytes still passes.
    if (!ec && size > maxBytes) return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    // The size is checked again while reading: the file may grow, and some report no size at all.
    std::string text;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and ends the loop, yet its bytes still belong to
        // the text.
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) return tooLarge();
    }
    if (in.bad()) return fail("cannot be read");
    return text;
}

}  // namespace eng
