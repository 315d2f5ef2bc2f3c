#include "engine/platform/Settings.h"

#include <bit>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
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
    bool writesFailing = false;  // reported once until a write succeeds again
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

void OpenStore(Store& store) {
    store.open = true;
    store.writesFailing = false;
    store.values.clear();
    store.database.reset();
    store.file.clear();

    const fs::path dir = DataDirectory::Path();
    if (dir.empty()) {
        Log::Error(
            "Settings: no data directory (neither GLOAMWICK_DATA_DIR, XDG_DATA_HOME nor HOME is set); {}",
            kMemoryOnly);
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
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
            Log::Error("Settings: the store {} is damaged ({}) and could not be moved aside ({}); {}",
                       file.string(), result.reason, error, kMemoryOnly);
            return;
        }
        Log::Error("Settings: the store {} was damaged ({}); moved it to {} and started a fresh store",
                   file.string(), result.reason, aside.string());
        result = SettingsDatabase::Open(file);
        if (result.failure != SettingsDatabase::Failure::None) {
            Log::Error("Settings: cannot create a fresh store at {} ({}); {}", file.string(), result.reason,
                       kMemoryOnly);
            return;
        }
    }
    if (result.failure == SettingsDatabase::Failure::Unavailable) {
        // Whatever could be read still serves this session; the file itself is left as it is.
        Log::Error("Settings: cannot use the store {} ({}); {}", file.string(), result.reason, kMemoryOnly);
        result.database.reset();
        Adopt(store, result);
        return;
    }
    Adopt(store, result);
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

void ReportWrite(Store& store, bool ok, std::string_view what) {
    if (ok) {
        store.writesFailing = false;
        return;
    }
    if (!store.writesFailing)
        Log::Error("Settings: could not write {} to {} ({}); changes will last only until the game quits",
                   what, store.file.string(), store.database->LastError());
    store.writesFailing = true;
}

void Write(std::string_view key, SettingValue value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    auto it = store.values.find(key);
    // Sliders write the same value many times; each write costs a sync.
    if (it != store.values.end() && Same(it->second, value) && !store.writesFailing) return;
    if (store.database) ReportWrite(store, store.database->Put(key, value), fmt::format("\"{}\"", key));
    if (it != store.values.end())
        it->second = std::move(value);
    else
        store.values.emplace(std::string(key), std::move(value));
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

void Settings::SetInt(std::string_view key, int value) {
    Write(key, value);
}
int Settings::GetInt(std::string_view key, int defaultValue) {
    return Read<int>(key, defaultValue);
}
void Settings::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
float Settings::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}
void Settings::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}
std::string Settings::GetString(std::string_view key, std::string defaultValue) {
    return Read<std::string>(key, std::move(defaultValue));
}

bool Settings::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return Opened(store).values.contains(key);
}

void Settings::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    // Deleted in the file even when not cached: an unreadable row may hold the key.
    if (store.database)
        ReportWrite(store, store.database->Remove(key), fmt::format("the removal of \"{}\"", key));
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
}

void Settings::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    if (store.database) ReportWrite(store, store.database->RemoveAll(), "the removal of every key");
    store.values.clear();
}

void Settings::Save() {}

void Settings::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.database.reset();
    store.values.clear();
    store.file.clear();
    store.open = false;
    store.writesFailing = false;
}

void Settings::Reopen() {
    Close();
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    OpenStore(store);
}

std::filesystem::path Settings::File() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Opened(store);
    return store.database ? store.file : fs::path();
}

}  // namespace eng
