#include "engine/platform/Settings.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingValue.h"
#include "engine/platform/SettingsDatabase.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.sqlite3";
constexpr const char* kMemoryOnly = "settings will last only until the game quits";

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Store {
    std::mutex mutex;
    bool open = false;
    std::unique_ptr<SettingsDatabase> database;  // null: memory only
    fs::path file;
    std::unordered_map<std::string, SettingValue, KeyHash, std::equal_to<>> values;
    // Changes held in memory only, written with the next write that works: keys whose value (or
    // absence) is not yet in the file, and a DeleteAll the file has not seen.
    std::set<std::string, std::less<>> unsaved;
    bool clearPending = false;
    bool failing = false;  // warned once until everything is written again
    std::string reason;    // why settings are not kept, while they are not
};

Store& TheStore() {
    static Store store;
    return store;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// settings.sqlite3.damaged-20250131-235959, with -2, -3... if that name is taken.
fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n)
        candidate = WithSuffix(base, "-" + std::to_string(n));
    return candidate;
}

// Moves the file and its write-ahead log aside. The log must go too: SQLite would replay it into
// the fresh file. Returns the new name, or empty with the reason in error.
fs::path MoveAside(const fs::path& file, std::string& error) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (std::string_view companion : {"-wal", "-journal"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        if (fs::file_size(from, ec) == 0 && !ec && fs::remove(from, ec)) continue;  // nothing in it
        fs::rename(from, WithSuffix(aside, companion), ec);
        if (ec && (fs::remove(from, ec), fs::exists(from, ec))) {
            error = fmt::format("could not move {} away", from.string());
            return {};
        }
    }
    fs::remove(WithSuffix(file, "-shm"), ec);  // an index of the log, rebuilt on open
    return aside;
}

void Adopt(Store& store, SettingsDatabase::OpenResult& result) {
    for (const std::string& bad : result.badRows)
        Log::Error("Settings: ignored the entry {} in {}", bad, store.file.string());
    for (auto& [key, value] : result.rows) store.values.insert_or_assign(std::move(key), std::move(value));
    store.database = std::move(result.database);
}

void Forget(Store& store) {
    store.database.reset();
    store.values.clear();
    store.unsaved.clear();
    store.clearPending = false;
    store.file.clear();
    store.failing = false;
    store.reason.clear();
}

void OpenStore(Store& store) {
    Forget(store);
    store.open = true;
    // Until a file is open there is nowhere to keep anything; each way out below says why.
    store.reason = "the settings file could not be opened";

    const fs::path dir = DataDirectory::Path();
    if (dir.empty()) {
        store.reason =
            "there is no data directory (neither GLOAMWICK_DATA_DIR, XDG_DATA_HOME nor HOME is set)";
        Log::Error("Settings: {}; {}", store.reason, kMemoryOnly);
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        store.reason =
            fmt::format("the data directory {} cannot be created ({})", dir.string(), ec.message());
        Log::Error("Settings: cannot create the data directory {} ({}); {}", dir.string(), ec.message(),
                   kMemoryOnly);
        return;
    }
    const fs::path file = dir / kFileName;
    store.file = file;

    SettingsDatabase::OpenResult result = SettingsDatabase::Open(file);
    if (result.failure == SettingsDatabase::Failure::Damaged) {
        std::string error;
        const fs::path aside = MoveAside(file, error);
        if (aside.empty()) {
            store.reason =
                fmt::format("the settings file is damaged and could not be moved aside ({})", error);
            Log::Error("Settings: the store {} is damaged ({}) and could not be moved aside ({}); {}",
                       file.string(), result.reason, error, kMemoryOnly);
            return;
        }
        Log::Error("Settings: the store {} was damaged ({}); moved it to {} and started a fresh store",
                   file.string(), result.reason, aside.string());
        result = SettingsDatabase::Open(file);
        if (result.failure != SettingsDatabase::Failure::None) {
            store.reason = result.reason;
            Log::Error("Settings: cannot create a fresh store at {} ({}); {}", file.string(), result.reason,
                       kMemoryOnly);
            return;
        }
    }
    if (result.failure == SettingsDatabase::Failure::Unavailable) {
        // Whatever could be read still serves this session; the file itself is left as it is.
        store.reason = result.reason;
        Log::Error("Settings: cannot use the store {} ({}); {}", file.string(), result.reason, kMemoryOnly);
        result.database.reset();
        Adopt(store, result);
        return;
    }
    Adopt(store, result);
    store.reason.clear();
}

Store& Opened(Store& store) {
    if (!store.open) OpenStore(store);
    return store;
}

// Floats compare by bits so that writing -0 over 0 (or one NaN over another) is not skipped.
bool Same(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool Pending(const Store& store) {
    return store.clearPending || !store.unsaved.empty();
}

// Writes every change held in memory only. While writes are failing a locked file is not waited
// for: a slider would otherwise stall every frame; `patient` waits anyway (Save, Close).
void Flush(Store& store, bool patient) {
    if (!store.database) return;
    SettingsDatabase& db = *store.database;
    db.WaitForLocks(patient || !store.failing);
    // One wait per flush at most: the rest fail at once if the file is still locked.
    const auto done = [&db](bool ok) {
        if (!ok) db.WaitForLocks(false);
        return ok;
    };
    if (store.clearPending && done(db.RemoveAll())) store.clearPending = false;
    if (!store.clearPending) {
        for (auto it = store.unsaved.begin(); it != store.unsaved.end();) {
            const auto value = store.values.find(*it);
            const bool ok = value == store.values.end() ? db.Remove(*it) : db.Put(*it, value->second);
            it = done(ok) ? store.unsaved.erase(it) : std::next(it);
        }
    }
    if (Pending(store)) store.reason = db.LastError();
    if (Pending(store) && !store.failing) {
        store.failing = true;
        Log::Warning(
            "Settings: cannot write to {}: {}; changed settings will not be kept after the game quits",
            store.file.string(), store.reason);
    } else if (!Pending(store) && store.failing) {
        store.failing = false;
        store.reason.clear();
        Log::Info("Settings: {} can be written again; every setting is kept", store.file.string());
    }
}

bool Stored(const Store& store, std::string_view key) {
    return store.database && !store.clearPending && !store.unsaved.contains(key);
}

std::atomic<unsigned> g_Revision{1};
void Bump() {
    g_Revision.fetch_add(1, std::memory_order_relaxed);
}

bool Write(std::string_view key, SettingValue value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    auto it = store.values.find(key);
    // Sliders write the same value many times; each write costs a sync.
    if (it != store.values.end() && Same(it->second, value) && Stored(store, key)) return true;
    Bump();
    if (it != store.values.end())
        it->second = std::move(value);
    else
        store.values.emplace(std::string(key), std::move(value));
    if (!store.database) return false;
    store.unsaved.emplace(key);
    Flush(store, false);
    return Stored(store, key);
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;  // stored as another type
}

}  // namespace

bool Settings::SetInt(std::string_view key, int value) {
    return Write(key, value);
}
int Settings::GetInt(std::string_view key, int defaultValue) {
    return Read<int>(key, defaultValue);
}
bool Settings::SetFloat(std::string_view key, float value) {
    return Write(key, value);
}
float Settings::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}
bool Settings::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}
std::string Settings::GetString(std::string_view key, std::string defaultValue) {
    return Read<std::string>(key, std::move(defaultValue));
}

bool Settings::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return Opened(store).values.contains(key);
}

bool Settings::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    Bump();
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
    if (!store.database) return false;
    // Deleted in the file even when not cached: an unreadable row may hold the key.
    store.unsaved.emplace(key);
    Flush(store, false);
    return Stored(store, key);
}

bool Settings::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    Bump();
    store.values.clear();
    if (!store.database) return false;
    store.unsaved.clear();
    store.clearPending = true;
    Flush(store, false);
    return !store.clearPending;
}

bool Settings::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    Flush(store, true);
    return store.database && !Pending(store);
}

bool Settings::IsPersistent() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    return store.database && !Pending(store);
}

std::string Settings::NotKeptReason() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    return store.database && !Pending(store) ? std::string() : store.reason;
}

void Settings::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (Pending(store)) Flush(store, true);
    Forget(store);
    store.open = false;
    Bump();
}

void Settings::Reopen() {
    Close();
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    OpenStore(store);
    Bump();
}

unsigned Settings::Revision() {
    return g_Revision.load(std::memory_order_relaxed);
}

std::filesystem::path Settings::File() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    return store.database ? store.file : fs::path();
}

}  // namespace eng
