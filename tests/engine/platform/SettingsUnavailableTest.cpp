/*
 * Covers writes that cannot reach the disk, either because another connection holds the lock or
 * because the store may not grow further. Settings then answers from memory, returns false from
 * the write and gives a reason through NotKeptReason. Held changes go out with a later write that
 * works, or when the store closes. OtherCopy plays the lock holder from within the same process,
 * and a Reopen afterwards shows what really got into the file.
 */
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "SettingsStoreTest.h"
#include "engine/core/Log.h"

using eng::Settings;

namespace {

// Another program's connection to the store, as a second running copy of the game would have.
class OtherCopy {
public:
    explicit OtherCopy(const std::filesystem::path& file) {
        // EXPECT and not ASSERT, because a fatal assertion contains a return that a constructor
        // does not allow.
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_Db), SQLITE_OK);
    }
    // Closing rolls back a transaction still open and gives up its locks, so no lock outlives the
    // object.
    ~OtherCopy() { sqlite3_close(m_Db); }
    // A copy would close the same handle a second time.
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    void Sql(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_Db, sql, nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

private:
    sqlite3* m_Db = nullptr;
};

// The start of the logged message, counted to show that a run of failed writes warns once.
constexpr const char* kWarning = "Settings: cannot write to";

}  // namespace

TEST_F(SettingsStoreTest, ALockHeldBrieflyByAnotherCopyIsWaitedFor) {
    ASSERT_TRUE(Settings::SetInt("GameDay", 1));
    OtherCopy other(StoreFile());
    // EXCLUSIVE takes the write lock at once, where a plain BEGIN would wait for the first
    // statement that needs it.
    other.Sql("BEGIN EXCLUSIVE");
    // Commits after 50 ms, while the main thread sits in SetInt, which has to wait at least that
    // long to succeed. Until the join the main thread leaves this connection alone.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.Sql("COMMIT");
    });
    eng::LogCapture log;
    EXPECT_TRUE(Settings::SetInt("GameDay", 2));
    release.join();
    EXPECT_TRUE(Settings::IsPersistent());
    EXPECT_FALSE(log.Contains(kWarning));
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("GameDay"), 2);
}

TEST_F(SettingsStoreTest, WhileAnotherCopyHoldsTheLockWritesSayTheyWereNotKept) {
    ASSERT_TRUE(Settings::SetInt("GameDay", 1));
    ASSERT_TRUE(Settings::SetInt("old", 1));
    ASSERT_TRUE(Settings::IsPersistent());
    EXPECT_EQ(Settings::NotKeptReason(), "");
    {
        OtherCopy other(StoreFile());
        other.Sql("BEGIN EXCLUSIVE");
        eng::LogCapture log;
        EXPECT_FALSE(Settings::SetInt("GameDay", 2));
        EXPECT_FALSE(Settings::SetFloat("senX", 3.5f));
        EXPECT_FALSE(Settings::DeleteKey("old"));
        EXPECT_FALSE(Settings::SetInt("GameDay", 2));  // the same value again is still not on disk
        EXPECT_FALSE(Settings::Save());
        EXPECT_FALSE(Settings::IsPersistent());
        EXPECT_NE(Settings::NotKeptReason().find("another program"), std::string::npos)
            << Settings::NotKeptReason();
        // Four failed writes and a failed Save share one warning.
        EXPECT_EQ(log.Count(kWarning), 1);
        // The game goes on with what it was told.
        EXPECT_EQ(Settings::GetInt("GameDay"), 2);
        EXPECT_EQ(Settings::GetFloat("senX"), 3.5f);
        EXPECT_FALSE(Settings::HasKey("old"));
        other.Sql("ROLLBACK");

        // The next write that works takes the held ones with it.
        EXPECT_TRUE(Settings::SetInt("coins", 5));
        EXPECT_TRUE(Settings::IsPersistent());
        EXPECT_EQ(Settings::NotKeptReason(), "");
        EXPECT_TRUE(log.Contains("can be written again"));
    }
    Settings::Reopen();
    // The write of "coins" also carried the two held values and the held deletion to the file.
    EXPECT_EQ(Settings::GetInt("GameDay"), 2);
    EXPECT_EQ(Settings::GetFloat("senX"), 3.5f);
    EXPECT_EQ(Settings::GetInt("coins"), 5);
    EXPECT_FALSE(Settings::HasKey("old"));

    // Held changes get a last try when the store closes; so does a DeleteAll.
    {
        OtherCopy other(StoreFile());
        other.Sql("BEGIN EXCLUSIVE");
        // Order matters for held changes: "coins" must vanish through the DeleteAll, but GameDay,
        // set after it, must come out as 7.
        EXPECT_FALSE(Settings::DeleteAll());
        EXPECT_FALSE(Settings::SetInt("GameDay", 7));
        other.Sql("ROLLBACK");
    }
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("GameDay"), 7);
    EXPECT_FALSE(Settings::HasKey("coins"));
}

TEST_F(SettingsStoreTest, AStoreLockedFromTheStartIsNotKept) {
    ASSERT_TRUE(Settings::SetInt("GameDay", 1));
    Settings::Close();
    OtherCopy other(StoreFile());
    other.Sql("PRAGMA locking_mode = EXCLUSIVE");
    other.Sql("BEGIN EXCLUSIVE");
    other.Sql("COMMIT");  // the lock stays with the connection
    eng::LogCapture log;
    Settings::Reopen();
    EXPECT_TRUE(log.Contains("settings will last only until the game quits"));
    EXPECT_FALSE(Settings::IsPersistent());
    EXPECT_NE(Settings::NotKeptReason().find("another program"), std::string::npos)
        << Settings::NotKeptReason();
    EXPECT_FALSE(Settings::SetInt("GameDay", 2));
    EXPECT_EQ(Settings::GetInt("GameDay"), 2);
}

// The store's size cap fails a write the way a full disk does.
TEST_F(SettingsStoreTest, AWriteTheDiskCannotTakeIsNotReportedAsStored) {
    ASSERT_TRUE(Settings::SetInt("small", 1));
    eng::LogCapture log;
    // 5 << 20 is 5242880 characters, more than the cap lets through.
    EXPECT_FALSE(Settings::SetString("big", std::string(5 << 20, 'x')));
    EXPECT_FALSE(Settings::IsPersistent());
    EXPECT_NE(Settings::NotKeptReason().find("the disk is full"), std::string::npos)
        << Settings::NotKeptReason();
    // The result is about this one write, whereas IsPersistent covers everything still held.
    EXPECT_TRUE(Settings::SetInt("small", 2));  // this one fits
    EXPECT_FALSE(Settings::IsPersistent());     // the big one is still held
    EXPECT_EQ(log.Count(kWarning), 1);
    // Deleting the key withdraws the only held change, so memory and file agree again.
    EXPECT_TRUE(Settings::DeleteKey("big"));
    EXPECT_TRUE(Settings::IsPersistent());
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("small"), 2);
    EXPECT_FALSE(Settings::HasKey("big"));
}
