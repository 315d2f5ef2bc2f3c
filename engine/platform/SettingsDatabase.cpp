#include "engine/platform/SettingsDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace eng {
namespace {

constexpr sqlite3_int64 kSchemaVersion = 1;

// How long a statement waits for another program (a second copy of the game) to let go of the file.
constexpr int kLockWaitMs = 1000;

// Settings are a few hundred bytes; the cap keeps a runaway writer from filling the disk.
constexpr sqlite3_int64 kMaxBytes = 4 << 20;

// WITHOUT ROWID: the key is the only lookup there is. The value column has no declared type so
// SQLite keeps each value as it was bound (integer, real or text).
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    out.reset(s);
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    Statement s;
    if (int rc = Prepare(db, sql, s); rc != SQLITE_OK) return rc;
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    if (int rc = Prepare(db, sql, s); rc != SQLITE_OK) return rc;
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        out = text ? text : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// An empty string_view may have no data pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

// Problems of the environment leave the file alone; anything else means its content is unusable.
SettingsDatabase::Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return SettingsDatabase::Failure::Unavailable;
        default:
            return SettingsDatabase::Failure::Damaged;
    }
}

// Why a statement failed, in words for the player first, SQLite's own after.
std::string Describe(int rc, const char* message) {
    const char* cause = nullptr;
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            cause = "another program, perhaps a second copy of the game, is using the settings file";
            break;
        case SQLITE_FULL:
            cause = "the disk is full";
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            cause = "the settings file cannot be written";
            break;
        case SQLITE_CANTOPEN:
            cause = "the settings file cannot be opened";
            break;
        case SQLITE_IOERR:
            cause = "the disk reported an error";
            break;
        default:
            return message;
    }
    return fmt::format("{} ({})", cause, message);
}

// Turns one stored row back into a value; returns the reason when the row makes no sense.
std::string DecodeRow(sqlite3_stmt* s, SettingValue& out) {
    const std::string type = ColumnText(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) return "an int that is not stored as an integer";
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return fmt::format("the int {} is out of range", v);
        out = static_cast<int>(v);
        return {};
    }
    if (type == "float") {
        // SQLite turns a bound NaN into NULL.
        if (storage == SQLITE_NULL)
            out = std::numeric_limits<float>::quiet_NaN();
        else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            out = static_cast<float>(sqlite3_column_double(s, 2));
        else
            return "a float that is not stored as a number";
        return {};
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) return "a string that is not stored as text";
        out = ColumnText(s, 2);
        return {};
    }
    return fmt::format("unknown type '{}'", type);
}

}  // namespace

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    sqlite3* raw = nullptr;
    auto fail = [&](int rc, std::string reason) {
        // A file we were creating ourselves is never "damaged": there is nothing to move aside.
        result.failure = existed ? Classify(rc) : Failure::Unavailable;
        result.reason = std::move(reason);
        // Closing would otherwise checkpoint a leftover write-ahead log into a file we are about to
        // move aside, changing it and deleting the log.
        if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return std::move(result);
    };

    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(raw));  // closes the handle however we leave
    if (rc != SQLITE_OK) return fail(rc, Describe(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_busy_timeout(raw, kLockWaitMs);

    std::string reason;
    bool fresh = false;
    if (rc = db->Check(reason, fresh); rc != SQLITE_OK)
        return fail(rc, Classify(rc) == Failure::Unavailable ? Describe(rc, reason.c_str()) : reason);

    if (sqlite3_db_readonly(raw, "main") == 1) {
        if (!fresh) db->ReadRows(result);
        result.failure = Failure::Unavailable;
        result.reason = "the settings file is read-only";
        return result;
    }
    const auto why = [raw](int code) { return Describe(code, sqlite3_errmsg(raw)); };
    if (rc = db->Configure(); rc != SQLITE_OK) return fail(rc, why(rc));
    if (fresh) {
        if (rc = db->CreateSchema(); rc != SQLITE_OK) return fail(rc, why(rc));
    }
    if (rc = db->PrepareStatements(); rc != SQLITE_OK) return fail(rc, why(rc));
    if (rc = db->ReadRows(result); rc != SQLITE_OK) return fail(rc, why(rc));
    result.database = std::move(db);
    return result;
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(m_Put);
    sqlite3_finalize(m_Remove);
    sqlite3_finalize(m_RemoveAll);
    sqlite3_close_v2(m_Db);
}

int SettingsDatabase::Check(std::string& reason, bool& fresh) {
    // The first read of the file: a file that is not SQLite at all fails here.
    sqlite3_int64 objects = 0;
    if (int rc = QueryInt(m_Db, "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK) {
        reason = sqlite3_errmsg(m_Db);
        return rc;
    }
    std::string verdict;
    if (int rc = QueryText(m_Db, "PRAGMA quick_check(1)", verdict); rc != SQLITE_OK) {
        reason = sqlite3_errmsg(m_Db);
        return rc;
    }
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
        reason = "failed its integrity check: " + verdict;
        return SQLITE_CORRUPT;
    }
    sqlite3_int64 version = 0;
    if (int rc = QueryInt(m_Db, "PRAGMA user_version", version); rc != SQLITE_OK) {
        reason = sqlite3_errmsg(m_Db);
        return rc;
    }
    if (objects == 0 && version == 0) {
        fresh = true;
        return SQLITE_OK;
    }
    if (version != kSchemaVersion) {
        reason = fmt::format("not a settings database (schema version {})", version);
        return SQLITE_CORRUPT;
    }

    Statement columns;
    if (int rc = Prepare(m_Db, "PRAGMA table_info(settings)", columns); rc != SQLITE_OK) {
        reason = sqlite3_errmsg(m_Db);
        return rc;
    }
    std::set<std::string> names;
    bool keyIsPrimary = false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        std::string name = ColumnText(columns.get(), 1);
        if (name == "key" && sqlite3_column_int(columns.get(), 5) != 0) keyIsPrimary = true;
        names.insert(std::move(name));
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(m_Db);
        return rc;
    }
    if (names != std::set<std::string>{"key", "type", "value"} || !keyIsPrimary) {
        reason = names.empty() ? "not a settings database (no settings table)"
                               : "not a settings database (the settings table has other columns)";
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int SettingsDatabase::Configure() {
    // WAL with a full sync: each commit is on disk when it returns, at one sync per write. Where WAL
    // is not possible SQLite keeps its rollback journal, which is just as durable.
    std::string mode;
    if (int rc = QueryText(m_Db, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK) return rc;
    sqlite3_int64 pageSize = 0, pages = 0;
    if (int rc = QueryInt(m_Db, "PRAGMA page_size", pageSize); rc != SQLITE_OK) return rc;
    const std::string cap =
        fmt::format("PRAGMA max_page_count = {}", kMaxBytes / std::max<sqlite3_int64>(pageSize, 512));
    if (int rc = QueryInt(m_Db, cap.c_str(), pages); rc != SQLITE_OK) return rc;
    return sqlite3_exec(m_Db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
}

int SettingsDatabase::CreateSchema() {
    const int rc = sqlite3_exec(m_Db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_Db))
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

int SettingsDatabase::PrepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    };
    int rc = prepare(
        "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
        m_Put);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM settings WHERE key = ?1", m_Remove);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM settings", m_RemoveAll);
    return rc;
}

int SettingsDatabase::ReadRows(OpenResult& result) {
    Statement rows;
    if (int rc = Prepare(m_Db, "SELECT key, type, value FROM settings", rows); rc != SQLITE_OK) return rc;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = ColumnText(rows.get(), 0);
        SettingValue value;
        if (std::string why = DecodeRow(rows.get(), value); !why.empty())
            result.badRows.push_back(fmt::format("\"{}\": {}", key, why));
        else
            result.rows.emplace_back(std::move(key), std::move(value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SettingsDatabase::Put(std::string_view key, const SettingValue& value) {
    BindText(m_Put, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(m_Put, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(m_Put, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(m_Put, 2, "float", -1, SQLITE_STATIC);
        if (std::isnan(*f))
            sqlite3_bind_null(m_Put, 3);
        else
            sqlite3_bind_double(m_Put, 3, static_cast<double>(*f));
    } else {
        sqlite3_bind_text(m_Put, 2, "string", -1, SQLITE_STATIC);
        BindText(m_Put, 3, std::get<std::string>(value));
    }
    return Run(m_Put);
}

bool SettingsDatabase::Remove(std::string_view key) {
    BindText(m_Remove, 1, key);
    return Run(m_Remove);
}

bool SettingsDatabase::RemoveAll() {
    return Run(m_RemoveAll);
}

std::string SettingsDatabase::LastError() const {
    return m_LastError;
}

void SettingsDatabase::WaitForLocks(bool wait) {
    if (wait != m_WaitForLocks) sqlite3_busy_timeout(m_Db, wait ? kLockWaitMs : 0);
    m_WaitForLocks = wait;
}

// Outside any explicit transaction each statement commits on its own, so a write is durable once
// this returns true.
bool SettingsDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) m_LastError = Describe(rc, sqlite3_errmsg(m_Db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

}  // namespace eng
