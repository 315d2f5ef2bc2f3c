/*
 * Spoils the settings store on disk in different ways, reopens it and checks what Settings makes
 * of it. The tests fill a store through Settings or raw SQL, alter the file while Settings has it
 * closed, and call Reopen with a LogCapture already listening. A file that is unusable as a whole
 * is expected to move aside and leave an empty store in its place, whereas single bad rows are
 * skipped with a log line each.
 */
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "SettingsStoreTest.h"
#include "engine/core/Log.h"

using eng::Settings;

namespace fs = std::filesystem;

namespace {

// Uses a connection of its own for one script. sqlite3_open creates a missing file, which the
// callers that remove the store first depend on. A failed ASSERT here returns from this helper
// only, so the calling test carries on.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message stays null when the script succeeds, and sqlite3_free accepts null.
    sqlite3_free(error);
    sqlite3_close(db);
}

struct Damage {
    const char* what;
    const char* reason;  // part of the logged error
    std::function<void(const fs::path& store)> apply;
};

}  // namespace

TEST_F(SettingsStoreTest, ADamagedStoreIsMovedAsideAndReplacedByAnEmptyOne) {
    const std::vector<Damage> damages = {
        {"text instead of a database", "file is not a database",
         [](const fs::path& f) { WriteBytes(f, std::string(3000, 'G') + "this is not a database\n"); }},
        {"a valid header over garbage pages", "",
         [](const fs::path& f) {
             std::string bytes = ReadBytes(f);
             // The fill below starts at byte 4096, so the file has to reach well past that for
             // there to be pages to spoil.
             ASSERT_GT(bytes.size(), 8192u);
             std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');  // every page after the first
             WriteBytes(f, bytes);
         }},
        {"another program's database", "no settings table",
         [](const fs::path& f) {
             fs::remove(f);
             // The version is 1, as in the hand-made store of the last test, so it is the missing
             // table that gets reported and not the version.
             Sql(f, "CREATE TABLE scores (x); PRAGMA user_version = 1;");
         }},
        {"a settings table of another shape", "other columns",
         [](const fs::path& f) {
             fs::remove(f);
             Sql(f, "CREATE TABLE settings (name, data); PRAGMA user_version = 1;");
         }},
        {"an unknown schema version", "schema version 7",
         [](const fs::path& f) { Sql(f, "PRAGMA user_version = 7;"); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Earlier rows of the table left their files in the same directory; without this the count
        // of exactly one below would fail from the second row on.
        for (const fs::path& old : AsideFiles()) fs::remove(old);
        Settings::DeleteAll();
        // 300 values of 40 characters are 12000 bytes before keys and overhead, enough to take the
        // file past the 8192 bytes that one of the cases asserts.
        for (int i = 0; i < 300; ++i) Settings::SetString("key" + std::to_string(i), std::string(40, 'v'));
        Settings::Close();
        d.apply(StoreFile());
        // Taken after the damage and before Reopen, so that the moved file can be compared byte
        // for byte.
        const std::string damaged = ReadBytes(StoreFile());

        eng::LogCapture log;
        Settings::Reopen();

        EXPECT_FALSE(Settings::HasKey("key0"));
        EXPECT_EQ(Settings::File(), StoreFile());
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        ASSERT_EQ(log.Lines().size(), 1u);
        const eng::LogLine line = log.Lines()[0];
        EXPECT_EQ(line.level, eng::LogLevel::Error);
        EXPECT_NE(line.text.find("was damaged"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(d.reason), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;

        // The fresh store is a real one.
        Settings::SetInt("after", 1);
        // Drops the damage error, so that the empty log after the next Reopen speaks for the new
        // store alone.
        log.Clear();
        Settings::Reopen();
        EXPECT_EQ(Settings::GetInt("after"), 1);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// A write-ahead log left by a run that died belongs to the damaged file, not to the fresh one.
TEST_F(SettingsStoreTest, TheLogOfADamagedStoreGoesAsideWithIt) {
    Settings::SetInt("old", 1);
    // An SQLite connection must not be carried across a fork, so the parent closes its own and the
    // child opens another.
    Settings::Close();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // _exit runs no destructors or exit handlers, so the child's connection is never closed and
    // its write-ahead log stays on disk.
    if (child == 0) {
        Settings::SetInt("unflushed", 2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(fs::path(StoreFile()) += "-wal"));
    const std::string garbage(8192, 'Z');
    // Only the main file is overwritten. The log beside it still holds the child's write, which
    // must not turn up in the fresh store.
    WriteBytes(StoreFile(), garbage);

    eng::LogCapture log;
    Settings::Reopen();
    EXPECT_TRUE(log.Contains("was damaged"));
    EXPECT_FALSE(Settings::HasKey("old"));
    EXPECT_FALSE(Settings::HasKey("unflushed"));
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);  // the file and its log, both as they were
    for (const fs::path& p : aside)
        if (!p.string().ends_with("-wal")) {
            EXPECT_EQ(ReadBytes(p), garbage);
        }
    Settings::SetInt("fresh", 3);
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("fresh"), 3);
    EXPECT_FALSE(Settings::HasKey("unflushed"));
}

TEST_F(SettingsStoreTest, RowsThatMakeNoSenseAreSkippedAndTheRestKept) {
    RemoveStore();
    // Three of the eight rows are good. 1099511627776 is 2 to the 40th and does not fit an int,
    // while the integer 2 under 'float' is accepted and reads as 2.0.
    Sql(StoreFile(),
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version = 1;"
        "INSERT INTO settings VALUES ('good', 'int', 5), ('text int', 'int', 'abc'),"
        " ('huge int', 'int', 1099511627776), ('bool', 'bool', 1), ('number string', 'string', 12),"
        " ('text float', 'float', 'x'), ('int float', 'float', 2), ('good string', 'string', 'On');");
    eng::LogCapture log;
    Settings::Reopen();

    EXPECT_EQ(Settings::GetInt("good"), 5);
    EXPECT_EQ(Settings::GetFloat("int float"), 2.f);
    EXPECT_EQ(Settings::GetString("good string"), "On");
    for (const char* bad : {"text int", "huge int", "bool", "number string", "text float"}) {
        EXPECT_FALSE(Settings::HasKey(bad)) << bad;
        EXPECT_EQ(log.Count(std::string("\"") + bad + "\""), 1) << bad;
    }
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(AsideFiles().empty());

    // A bad row is replaced by the next write of its key, and removed with it.
    Settings::SetInt("text int", 9);
    Settings::DeleteKey("bool");
    log.Clear();
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("text int"), 9);
    EXPECT_FALSE(Settings::HasKey("bool"));
    // Five bad rows less the one overwritten and the one deleted leave three to complain about.
    EXPECT_EQ(log.Lines().size(), 3u);
}
