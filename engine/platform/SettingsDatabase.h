#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The SQLite file behind Settings: one row per key with its type, every write its own durable
// transaction. Knows nothing of caching or logging; Settings decides what to do with failures.
class SettingsDatabase {
public:
    enum class Failure {
        None,
        Damaged,      // the file is there but is not a usable settings database: move it aside
        Unavailable,  // the file cannot be used right now (permissions, I/O, locks): leave it alone
    };

    struct OpenResult {
        std::unique_ptr<SettingsDatabase> database;  // set only when failure is None
        Failure failure = Failure::None;
        std::string reason;
        std::vector<std::pair<std::string, SettingValue>> rows;  // what could be read, even on failure
        std::vector<std::string> badRows;                        // rows skipped, each with why
    };

    // Opens or creates the file, checks it and reads every row.
    static OpenResult Open(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Each returns false on failure; LastError() then says why, in words for the player first.
    bool Put(std::string_view key, const SettingValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    std::string LastError() const;
    // Whether a statement waits (briefly) for another program's lock or fails at once. On by default.
    void WaitForLocks(bool wait);

private:
    explicit SettingsDatabase(sqlite3* db) : m_Db(db) {}

    int Check(std::string& reason, bool& fresh);
    int CreateSchema();
    int Configure();
    int PrepareStatements();
    int ReadRows(OpenResult& result);
    bool Run(sqlite3_stmt* statement);

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Put = nullptr;
    sqlite3_stmt* m_Remove = nullptr;
    sqlite3_stmt* m_RemoveAll = nullptr;
    std::string m_LastError;
    bool m_WaitForLocks = true;
};

}  // namespace eng
