#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// The game's persistent key-value store (preferences, first-run layout, due times, coins).
//
// Backed by settings.sqlite3 in the data directory (see DataDirectory). Every value is also kept in
// memory, so reads never touch the disk; every write goes to both and is on disk when it returns,
// which makes Save() a no-op kept for callers that expect to flush.
//
// A key keeps the type it was last written with. Reading it as another type gives the default, as
// the engine this API mirrors does: SetInt("a", 1) then GetFloat("a", 5) is 5, not 1.
//
// Failures never reach the caller: a damaged file is moved aside and replaced by a fresh store, and
// when no file can be used at all the values live in memory until the game quits. Each case is
// logged as an error.
//
// The store opens on first use and reads the data directory then; Reopen() reads it again.
class Settings {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Closes the file and forgets the values; the next call opens the store again.
    static void Close();
    // Close() and open at once, from the current data directory.
    static void Reopen();

    // The file behind the store; empty while the values live in memory only.
    static std::filesystem::path File();
};

}  // namespace eng
