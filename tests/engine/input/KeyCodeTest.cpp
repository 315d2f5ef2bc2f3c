/*
 * Checks the conversions between KeyCode values, key names and scene data. Names must survive the
 * round trip through KeyName and KeyCodeFromName, and the lookup also takes aliases and other
 * letter case. FieldTraits reads a key from a string or a number and reports what it cannot read
 * to the LoadContext.
 */
#include <gtest/gtest.h>

#include "engine/core/LoadContext.h"
#include "engine/input/KeyCode.h"

namespace {

using eng::KeyCode;

TEST(KeyCodeTest, EveryNameReadsBackToItsKey) {
    int named = 0;
    for (int i = 1; i < eng::kKeyCodeCount; ++i) {
        const auto k = static_cast<KeyCode>(i);
        const std::string_view n = eng::KeyName(k);
        // Codes without a name are skipped, as there is no text to look up.
        if (n.empty()) continue;
        ++named;
        EXPECT_EQ(eng::KeyCodeFromName(n), k) << n;
    }
    // Keeps the test from passing with nothing checked, should KeyName come back empty throughout.
    EXPECT_GT(named, 100);
}

TEST(KeyCodeTest, DesktopSpellingsAndCaseAreAccepted) {
    // Several spellings may lead to one key, as ` and backquote do; an unknown name gives None.
    const std::pair<const char*, KeyCode> cases[] = {
        {"Left Ctrl", KeyCode::LeftControl},
        {"`", KeyCode::BackQuote},
        {"backquote", KeyCode::BackQuote},
        {"ESCAPE", KeyCode::Escape},
        {"F11", KeyCode::F11},
        {"Keypad +", KeyCode::KeypadPlus},
        {"PageUp", KeyCode::PageUp},
        {"W", KeyCode::W},
        {"mouse 1", KeyCode::Mouse1},
        {"gamepad dpad left", KeyCode::GamepadDpadLeft},
        {"Return", KeyCode::Return},
        {"nope", KeyCode::None},
        {"", KeyCode::None},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(eng::KeyCodeFromName(name), key) << name;
}

TEST(KeyCodeTest, SceneFieldsTakeANameOrANumber) {
    eng::LoadContext ctx;
    KeyCode k = KeyCode::None;
    eng::FieldTraits<KeyCode>::Read("escape", k, ctx);
    EXPECT_EQ(k, KeyCode::Escape);
    eng::FieldTraits<KeyCode>::Read(107, k, ctx);
    EXPECT_EQ(k, KeyCode::K);
    EXPECT_TRUE(ctx.errors.empty());
    // Three bad reads follow: a misspelt name, a number that is no key, and one too wide for an
    // int. Each adds one error and leaves k alone.
    eng::FieldTraits<KeyCode>::Read("escpe", k, ctx);
    eng::FieldTraits<KeyCode>::Read(100000, k, ctx);
    // 2^32 + 27 would wrap to 27 (escape) in an int: a number that does not fit is no key.
    eng::FieldTraits<KeyCode>::Read(4294967296LL + 27, k, ctx);
    EXPECT_EQ(ctx.errors.size(), 3u);
    EXPECT_EQ(k, KeyCode::K);  // left as it was
    EXPECT_EQ(eng::FieldTraits<KeyCode>::Write(KeyCode::F12), "f12");
}

}  // namespace
