#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// The process's scratch folder: fuzz inputs are written here as files so that the game's own loaders
// read them by path, and the data directory (settings, nav cache) points here so that fuzzing never
// touches the player's files. Made on first use, removed at exit.
class FuzzWorkspace {
public:
    static FuzzWorkspace& Get();

    const std::filesystem::path& Dir() const { return m_Dir; }
    // Writes the input as Dir()/name and returns the absolute path.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    // Drops the nav meshes that scene loads cached, so that every input builds its own (and the
    // folder does not fill with one file per input).
    void ForgetNavCache() const;

    ~FuzzWorkspace();
    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

private:
    FuzzWorkspace();
    std::filesystem::path m_Dir;
};

}  // namespace fuzz
