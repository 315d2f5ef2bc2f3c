#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Tavrin {

// One save file in the data directory, replaced atomically: the new text goes to a temporary file
// beside it, is flushed to the disk, and is renamed over the old one. A crash at any moment leaves
// either the old file or the new one, never a mix.
class SaveFile {
public:
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    // data directory / level.save
    static std::filesystem::path DefaultPath();
    // False (with the reason) when the new file could not be put in place; the old one is untouched.
    static bool Write(const std::filesystem::path& file, const std::string& text,
                      std::string* error = nullptr);
    // Empty when there is no file or it cannot be read (the reason in `error`).
    static std::optional<std::string> Read(const std::filesystem::path& file, std::string* error = nullptr);
    static void Remove(const std::filesystem::path& file);
};

}  // namespace Tavrin
