/*
 * Follows text from bytes to quads: NextCodepoint decodes UTF-8, Font measures and places the
 * glyphs, and DrawList2D holds the quads with the clip in force when they were added. No engine is
 * started, but the measuring test needs the system font to be installed.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

namespace {

TEST(FontTest, Utf8DecodesAndSurvivesBadBytes) {
    const struct {
        std::string text;
        std::vector<char32_t> cps;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},              // é
        {"\xE2\x82\xAC!", {0x20AC, '!'}},  // €
        {"\xF0\x9F\x91\xBB", {0x1F47B}},   // four bytes
        {"\xE2\x82", {0xFFFD}},            // cut off
        {"\xC3(", {0xFFFD, '('}},          // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // The call moves i on by itself, so it must consume at least one byte even of bad input or
        // the loop would not end. A cut-off sequence yields one U+FFFD, and a wrong continuation
        // byte is kept as the next character. For C3 A9: 3 * 64 + 0x29 = 0xE9.
        for (size_t i = 0; i < c.text.size();) got.push_back(eng::Font::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.cps) << c.text;
    }
}

TEST(FontTest, MeasuresAndEmitsGlyphQuads) {
    auto font = eng::Font::Get(32);
    ASSERT_TRUE(font->Valid()) << "needs " << eng::Font::SystemFontPath();
    // 32.2 shares the font of 32, compared by pointer.
    EXPECT_EQ(eng::Font::Get(32.2f), font) << "shared per pixel height";
    EXPECT_GE(font->LineHeight(), 32);
    EXPECT_GT(font->Ascent(), 0);
    EXPECT_LT(font->Descent(), 0);
    const float w = font->MeasureLine("W");
    EXPECT_NEAR(font->MeasureLine("WW"), 2 * w, 1e-3f);
    EXPECT_NEAR(font->MeasureLine("W", 0.5f), w / 2, 1e-3f);
    EXPECT_LT(font->MeasureLine("i"), w);
    const eng::Vector2 two = font->Measure("WW\nW");
    EXPECT_NEAR(two.x, 2 * w, 1e-3f);
    EXPECT_NEAR(two.y, 2 * font->LineHeight(), 1e-3f);
    EXPECT_NE(font->Find(0x2026), nullptr) << "ellipsis is baked";
    EXPECT_EQ(font->Find(0x4E2D), nullptr);

    eng::DrawList2D list;
    const float adv = font->AddText(list, {10, 100}, "Hi there\n\xC3\xA9t\xE2\x82\xAC", {1, 1, 1, 1});
    // Seven letters in "Hi there" and three characters in the second line, which take eight bytes
    // less the line break's neighbours.
    EXPECT_EQ(list.Quads().size(), 10u) << "one quad per visible glyph, none for spaces";
    // The advance is the width of the first line, not the sum of both.
    EXPECT_NEAR(adv, font->MeasureLine("Hi there"), 1e-3f);
    for (const auto& q : list.Quads()) {
        EXPECT_EQ(q.texture, font->Atlas());
        // A glyph may start slightly left of the pen, hence the 4 pixels of leeway.
        EXPECT_GE(q.corners[0].x, 10 - 4);
    }
    // The second line sits one line lower.
    EXPECT_LT(list.Quads().back().corners[0].y,
              list.Quads().front().corners[0].y - font->LineHeight() * 0.5f);
    // Glyphs outside the atlas draw as '?'.
    eng::DrawList2D other;
    // These bytes are U+4E2D, which Find did not have above.
    font->AddText(other, {0, 0}, "\xE4\xB8\xAD", {1, 1, 1, 1});
    ASSERT_EQ(other.Quads().size(), 1u);
    EXPECT_EQ(other.Quads()[0].uvs[0], eng::Vector2(font->Find('?')->uv.x, font->Find('?')->uv.y));
}

TEST(FontTest, DrawListClipsNestAndUnbalancedPopsAreHarmless) {
    eng::DrawList2D list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});
    list.AddRect({0, 0, 10, 10}, eng::Color::White());
    // The inner clip spans 50 to 150 and the outer ends at 100, which leaves 50 by 50. The
    // rectangle lies outside it and is still stored: the quad carries its clip and is not cut
    // here.
    EXPECT_EQ(list.Quads()[0].clip, (eng::Rect{50, 50, 50, 50}));
    list.PopClip();
    list.PopClip();
    list.PopClip();  // one too many: a warning, nothing else
    list.AddRect({0, 0, 10, 10}, eng::Color::White(), nullptr, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(list.Quads()[1].clipped);
    // The last argument is a corner and a size, so the far corner is 0.5 + 0.5 = 1.
    EXPECT_EQ(list.Quads()[1].uvs[2], eng::Vector2(1, 1));
    EXPECT_EQ(list.Quads()[1].corners[2], eng::Vector2(10, 10));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.HasClip());
}

}  // namespace
