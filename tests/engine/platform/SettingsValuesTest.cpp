/*
 * Writes values and keys chosen for their edge cases, then reads them back both from the running
 * store and after a Reopen. The second read matters because the first could be served from memory
 * alone. The tables and ExpectAll serve the round trip of the three types; the other tests cover
 * defaults, type changes, deletion, keys that resemble SQL and repeated writes.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SettingsStoreTest.h"

using eng::Settings;
using namespace std::string_literals;

namespace {

struct IntCase {
    const char* key;
    int value;
};
struct FloatCase {
    const char* key;
    float value;
};
struct StringCase {
    const char* key;
    std::string value;
};

const std::vector<IntCase> kInts = {
    {"zero", 0},
    {"one", 1},
    {"minus", -1},
    {"max", std::numeric_limits<int>::max()},
    {"min", std::numeric_limits<int>::min()},
};
// NaN is absent because it equals nothing, itself included; ExpectAll checks it separately with
// isnan.
const std::vector<FloatCase> kFloats = {
    {"senX", 3.f},
    {"third", 1.f / 3.f},
    {"negZero", -0.f},
    {"tiny", std::numeric_limits<float>::denorm_min()},
    {"big", std::numeric_limits<float>::max()},
    {"inf", std::numeric_limits<float>::infinity()},
    {"negInf", -std::numeric_limits<float>::infinity()},
};
// The s suffix on "a\0b" keeps all three characters, where a plain literal would end at the null.
const std::vector<StringCase> kStrings = {
    {"empty", ""},
    {"Sound", "On"},
    {"IsPrivacyAccept", "true"},
    {"time", "1/31/2025 11:59:59 PM"},
    {"unicode", "Дверь 門 🚪"},
    {"nul", "a\0b"s},
    {"sql", "'); DROP TABLE settings; --"},
    {"long", std::string(100000, 'x')},
};

// The defaults passed here occur in none of the tables, so a lost key fails the comparison instead
// of passing by chance.
void ExpectAll() {
    for (const auto& c : kInts) EXPECT_EQ(Settings::GetInt(c.key, 12345), c.value) << c.key;
    for (const auto& c : kFloats) {
        const float got = Settings::GetFloat(c.key, 12345.f);
        EXPECT_EQ(got, c.value) << c.key;
        // -0.f and 0.f compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.key;
    }
    for (const auto& c : kStrings) EXPECT_EQ(Settings::GetString(c.key, "default"), c.value) << c.key;
    EXPECT_TRUE(std::isnan(Settings::GetFloat("nan", 1.f)));
}

}  // namespace

TEST_F(SettingsStoreTest, EachTypeRoundTripsInMemoryAndThroughTheFile) {
    for (const auto& c : kInts) Settings::SetInt(c.key, c.value);
    for (const auto& c : kFloats) Settings::SetFloat(c.key, c.value);
    for (const auto& c : kStrings) Settings::SetString(c.key, c.value);
    Settings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Settings::Save();
    ExpectAll();
    Settings::Reopen();
    ExpectAll();
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(Settings::HasKey("senX"));
    EXPECT_EQ(Settings::GetInt("senX"), 0);
    // The read before this one gave 0 and this one gives 7, so a read does not store its default.
    EXPECT_EQ(Settings::GetInt("senX", 7), 7);
    EXPECT_EQ(Settings::GetFloat("senX"), 0.f);
    EXPECT_EQ(Settings::GetFloat("senX", 2.5f), 2.5f);
    EXPECT_EQ(Settings::GetString("senX"), "");
    EXPECT_EQ(Settings::GetString("senX", "none"), "none");
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    Settings::SetInt("i", 1);
    Settings::SetFloat("f", 1.f);
    Settings::SetString("s", "1");
    // The Reopen at the end of the first pass makes the second one read what the file kept,
    // including the types.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        // Nothing is converted: the stored values all look like 1 and the default is 9, so an int
        // read as a float would show up as 1.
        EXPECT_EQ(Settings::GetFloat("i", 9.f), 9.f);
        EXPECT_EQ(Settings::GetString("i", "d"), "d");
        EXPECT_EQ(Settings::GetInt("f", 9), 9);
        EXPECT_EQ(Settings::GetString("f", "d"), "d");
        EXPECT_EQ(Settings::GetInt("s", 9), 9);
        EXPECT_EQ(Settings::GetFloat("s", 9.f), 9.f);
        for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(Settings::HasKey(key)) << key;
        Settings::Reopen();
    }
}

TEST_F(SettingsStoreTest, AKeyTakesTheTypeOfItsLastWrite) {
    Settings::SetInt("k", 5);
    Settings::SetString("k", "five");
    Settings::SetFloat("k", 5.5f);
    // Only the last of the three writes may be in the file; the int and the string must not linger
    // beside the float.
    Settings::Reopen();
    EXPECT_EQ(Settings::GetFloat("k"), 5.5f);
    EXPECT_EQ(Settings::GetInt("k", -1), -1);
    EXPECT_EQ(Settings::GetString("k", "-"), "-");
}

TEST_F(SettingsStoreTest, HasKeyDeleteKeyAndDeleteAllLastAcrossReopening) {
    Settings::SetInt("a", 1);
    Settings::SetFloat("b", 2.f);
    Settings::SetString("c", "3");
    Settings::DeleteKey("b");
    // Deleting a key that was never set must leave the others as they are.
    Settings::DeleteKey("never-set");
    EXPECT_TRUE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::HasKey("b"));
    Settings::Reopen();
    EXPECT_TRUE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_TRUE(Settings::HasKey("c"));

    Settings::DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(Settings::HasKey(key)) << key;
    // The keys were already gone from memory; this shows that the file was emptied too.
    Settings::Reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(Settings::HasKey(key)) << key;

    Settings::SetInt("a", 4);  // the store still takes writes after being emptied
    Settings::Reopen();
    EXPECT_EQ(Settings::GetInt("a"), 4);
}

// Keys come from game code and from the remote configuration; none of them may act as SQL.
TEST_F(SettingsStoreTest, KeysThatLookLikeSqlAreJustKeys) {
    // Each key gets its index plus 100, so two keys that were merged would show the later number.
    // "a\0b" is number 10 and "a" number 11: if keys were cut at the null, the first would read
    // 111 and not 110.
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "''",
        "'; DROP TABLE settings; --",
        "x' OR '1'='1",
        "Robert'); DELETE FROM settings; --",
        "%",
        "_",
        "*",
        "?1",
        "a\0b"s,
        "a",  // must stay apart from "a\0b"
        "",
        "senX",
        "SENX",  // keys are case-sensitive
        "ключ",
        std::string(5000, 'k'),
    };
    for (std::size_t i = 0; i < keys.size(); ++i) Settings::SetInt(keys[i], static_cast<int>(i) + 100);
    Settings::SetString("value", "'); DELETE FROM settings; --");
    // % is a wildcard in LIKE, yet here it must remove just the key of that name.
    Settings::DeleteKey("%");
    // No such key was set. Run as SQL, the OR 1=1 would match all rows.
    Settings::DeleteKey("' OR 1=1; --");
    Settings::Reopen();

    EXPECT_FALSE(Settings::HasKey("%"));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "%") continue;
        EXPECT_EQ(Settings::GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
    }
    EXPECT_EQ(Settings::GetString("value"), "'); DELETE FROM settings; --");
}

TEST_F(SettingsStoreTest, RewritingAValueKeepsIt) {
    // Unchanged writes may be skipped; changed ones, down to the sign of zero, must not be.
    Settings::SetFloat("aimS", 0.f);
    Settings::SetFloat("aimS", 0.f);
    // This equals the stored 0.f under ==, so a check for unchanged values made that way would
    // drop the write and lose the sign.
    Settings::SetFloat("aimS", -0.f);
    Settings::SetInt("n", 3);
    Settings::SetInt("n", 3);
    Settings::SetString("s", "x");
    Settings::SetString("s", "x");
    Settings::Reopen();
    // The default has a positive sign, so a missing key fails here as well.
    EXPECT_TRUE(std::signbit(Settings::GetFloat("aimS", 1.f)));
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_EQ(Settings::GetString("s"), "x");
}
