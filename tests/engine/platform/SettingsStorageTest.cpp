/*
 * Checks where the store's file lives, when it appears and what happens if it cannot be made. The
 * tests steer Settings through UseDir, which changes the environment variable and reopens the
 * store, or through Close, after which the next access opens it again. When no file can be used,
 * values are still set and read in memory, but the writing calls return false.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "SettingsStoreTest.h"
#include "engine/core/Log.h"

using eng::Settings;

namespace fs = std::filesystem;

TEST_F(SettingsStoreTest, TheStoreIsAFileInTheDataDirectoryCreatedOnDemand) {
    const fs::path nested = m_Dir / "not" / "yet" / "there";
    UseDir(nested);
    EXPECT_EQ(Settings::File(), nested / "settings.sqlite3");
    Settings::SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.sqlite3"));
}

TEST_F(SettingsStoreTest, ReopenFollowsTheDataDirectory) {
    Settings::SetString("where", "first");
    UseDir(m_Dir / "second");
    EXPECT_FALSE(Settings::HasKey("where"));
    Settings::SetString("where", "second");
    // Going back reads the first directory's file again, so the value written under the same key
    // in the second one must not show here.
    UseDir(m_Dir);
    EXPECT_EQ(Settings::GetString("where"), "first");
}

TEST_F(SettingsStoreTest, CloseThenUseOpensAgain) {
    Settings::SetInt("x", 8);
    Settings::Close();
    EXPECT_EQ(Settings::GetInt("x"), 8);
}

// The writer dies without closing anything; what it wrote must already be in the file.
TEST_F(SettingsStoreTest, AWriteSurvivesTheWriterDyingRightAfter) {
    Settings::Close();  // the child opens its own connection, as a separate run of the game would
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Settings::SetInt("GameDay", 3);
        Settings::SetFloat("senX", 4.5f);
        Settings::SetString("DailyReward", "2/1/2025 8:00:00 AM");
        Settings::DeleteKey("GameDay-old");
        ::_exit(Settings::File().empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED tells a normal exit from death by a signal, and only then does the exit code mean
    // anything. Code 0 says that the child had a real file behind its writes, since an empty
    // File() gives 1.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("GameDay"), 3);
    EXPECT_EQ(Settings::GetFloat("senX"), 4.5f);
    EXPECT_EQ(Settings::GetString("DailyReward"), "2/1/2025 8:00:00 AM");
}

TEST_F(SettingsStoreTest, WithNowhereToWriteValuesLiveInMemory) {
    // A regular file where the directory should be: nothing can be created below it, even as root.
    WriteBytes(m_Dir / "blocker", "not a directory");
    // Capture has to start before UseDir, because the reopening inside it is what logs.
    eng::LogCapture log;
    UseDir(m_Dir / "blocker" / "data");
    EXPECT_TRUE(log.Contains("cannot create the data directory"));
    EXPECT_TRUE(log.Contains("settings will last only until the game quits"));
    EXPECT_TRUE(Settings::File().empty());
    EXPECT_FALSE(Settings::IsPersistent());
    EXPECT_NE(Settings::NotKeptReason().find("cannot be created"), std::string::npos)
        << Settings::NotKeptReason();

    EXPECT_FALSE(Settings::SetInt("senX", 2));
    // Memory already holds 2 by now, yet an equal value must not be taken for a stored one.
    EXPECT_FALSE(Settings::SetInt("senX", 2));
    EXPECT_FALSE(Settings::SetString("s", "kept"));
    EXPECT_EQ(Settings::GetInt("senX"), 2);
    EXPECT_EQ(Settings::GetString("s"), "kept");
    // The result tells whether the change was kept on disk, not whether the key existed: the key
    // is gone afterwards all the same.
    EXPECT_FALSE(Settings::DeleteKey("senX"));
    EXPECT_FALSE(Settings::HasKey("senX"));
    EXPECT_FALSE(Settings::DeleteAll());
    EXPECT_FALSE(Settings::HasKey("s"));
    EXPECT_FALSE(Settings::Save());
}

TEST_F(SettingsStoreTest, AStorePathTakenByADirectoryIsLeftAlone) {
    RemoveStore();
    // The inner directory makes the one at the store's path non-empty, and its survival shows that
    // nothing was cleared away to make room.
    fs::create_directories(StoreFile() / "something");
    eng::LogCapture log;
    Settings::Reopen();
    EXPECT_TRUE(log.Contains("cannot use the store"));
    EXPECT_TRUE(Settings::File().empty());
    EXPECT_TRUE(fs::is_directory(StoreFile() / "something"));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(Settings::IsPersistent());
    EXPECT_FALSE(Settings::NotKeptReason().empty());
    EXPECT_FALSE(Settings::SetInt("x", 1));
    EXPECT_EQ(Settings::GetInt("x"), 1);
}
