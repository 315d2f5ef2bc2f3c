#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// The game's persistent key-value store (preferences, first-run layout, due times, coins).
//
// Backed by settings.sqlite3 in the data directory (see DataDirectory). Every value is also kept in
// memory, so reads never touch the disk; every write goes to both and is on disk when it returns
// true, so Save() has work only after a write that failed.
//
// A key keeps the type it was last written with. Reading it as another type gives the default, as
// the engine this API mirrors does: SetInt("a", 1) then GetFloat("a", 5) is 5, not 1.
//
// Failures never stop the game: a damaged file is moved aside and replaced by a fresh store, and
// when no file can be used (no data directory, another program holding the lock, a full disk) the
// values live in memory until the game quits. Each write says whether it reached the file; the log
// gets one warning when writes start failing, and IsPersistent() / NotKeptReason() tell the settings
// menu. Values that could not be written are written with the next write that works.
//
// The store opens on first use and reads the data directory then; Reopen() reads it again.
class Settings {
public:
    // Setters and deletions return true when the change is on disk, false when it lives in memory
    // only. Reads always see the change.
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string defaultValue = "");

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Tries again to write what earlier writes could not; true when everything is on disk.
    static bool Save();

    // True while every value is on disk and new ones will be.
    static bool IsPersistent();
    // Why settings are not being kept, for the player ("the disk is full (...)"); empty while
    // IsPersistent().
    static std::string NotKeptReason();

    // Tries a last Save(), closes the file and forgets the values; the next call opens the store again.
    static void Close();
    // Close() and open at once, from the current data directory.
    static void Reopen();

    // The file behind the store; empty while the values live in memory only.
    static std::filesystem::path File();

    // Changes with every write, deletion, close and reopen: readers that keep a value (the renderer's
    // brightness and quality) read it again only when this moved.
    static unsigned Revision();
};

}  // namespace eng
