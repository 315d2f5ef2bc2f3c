/*
 * Checks the rich text parser by itself, then the layout that Text builds from parsed text. The
 * parser tests compare the coloured spans, or the plain text left once tags are removed. The
 * layout tests wrap, truncate and align one label inside rects sized from the font's own
 * measurements, so the expected line breaks follow the font in use.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::Color;
using eng::RichText;
using Spans = std::vector<RichText::Span>;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(RichTextTest, TagsAreReadInAnyCaseAndNest) {
    struct Case {
        const char* markup;
        Spans spans;
    };
    // A span without a colour holds nullopt, and closing an inner colour brings back the outer
    // one. Bold, italic and size tags are removed without starting a new span, so the text around
    // them joins into one.
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"a<color=#FF0000>b</color>c", {{"a", std::nullopt}, {"b", kRed}, {"c", std::nullopt}}},
        {"<COLOR=RED>x</Color>", {{"x", kRed}}},
        {"<color=\"blue\">x</color>", {{"x", kBlue}}},
        {"<color=#f00>x</color>", {{"x", kRed}}},
        {"<color=red>a<color=#0000ffff>b</color>c</color>", {{"a", kRed}, {"b", kBlue}, {"c", kRed}}},
        {"<b>bold</b> <i>it</i> <size=20>big</size>", {{"bold it big", std::nullopt}}},
        {"PICKED UP <COLOR=#FF0000>AXE</COLOR> X 2",
         {{"PICKED UP ", std::nullopt}, {"AXE", kRed}, {" X 2", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.spans);
    }
    // Eight digits carry alpha in the last pair: hex 80 is 128, or about 0.502 of 255.
    const auto half = RichText::Parse("<color=#00ff0080>x</color>");
    ASSERT_EQ(half.size(), 1u);
    // Guards the dereference of the optional below.
    ASSERT_TRUE(half[0].color);
    EXPECT_NEAR(half[0].color->a, 128 / 255.0f, 1e-6f);
}

TEST(RichTextTest, MalformedMarkupIsShownAsWritten) {
    // Tags count only when the name is known, the value is valid and the close matches; otherwise
    // every character must come back.
    const char* literal[] = {
        "<color=red>never closed",
        "</color>stray close",
        "<color=notacolor>x</color>",
        "<unknown>x</unknown>",
        "a < b > c",
        "<color=>x</color>",
        "<size=big>x</size>",
        "<b=1>x</b>",
        "<color=red",
        "<>",
    };
    for (const char* m : literal) {
        SCOPED_TRACE(m);
        EXPECT_EQ(RichText::Plain(m), m);
    }
    // A close that skips an open tag leaves that one unclosed, and shown.
    EXPECT_EQ(RichText::Parse("<color=red>a<b>b</color>"), (Spans{{"a<b>b", kRed}}));
    // The </b> closes the outer tag over the open colour, which turns into plain text. The
    // </color> after it then has nothing left to close and is shown too.
    EXPECT_EQ(RichText::Plain("<b><color=red>x</b></color>"), "<color=red>x</color>");
}

class TextLayoutTest : public UiTest {
protected:
    eng::Text& text = MakeRect(MakeCanvas().gameObject(), "Label", {0, 0}, {0, 0}, {0, 0}, {100, 100})
                          .gameObject()
                          .AddComponent<eng::Text>();
};

TEST_F(TextLayoutTest, WrapsAtSpacesTruncatesAndAligns) {
    text.fontSize = 20;
    const auto font = eng::Font::Get(20);
    const float two = font->MeasureLine("aaa bbb");
    text.text = "aaa bbb ccc";
    auto r = text.Layout({0, 0, two + 1, 200});
    // The space at the break belongs to neither line.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"aaa bbb", "ccc"}));

    // One word longer than the line breaks inside it.
    text.text = "abcdefghij";
    r = text.Layout({0, 0, font->MeasureLine("abcd") + 1, 200});
    EXPECT_EQ(r.lines, (std::vector<std::string>{"abcd", "efgh", "ij"}));

    // Lines that do not fit the height are dropped (the first one always stays); overflow keeps them.
    text.text = "one\ntwo\nthree";
    // Two and a half line heights hold two whole lines; half a line is not enough for the third.
    r = text.Layout({0, 0, 500, font->LineHeight() * 2.5f});
    EXPECT_EQ(r.lines.size(), 2u);
    r = text.Layout({0, 0, 500, 1});
    EXPECT_EQ(r.lines.size(), 1u);
    text.verticalOverflow = eng::VerticalWrapMode::Overflow;
    r = text.Layout({0, 0, 500, 1});
    EXPECT_EQ(r.lines.size(), 3u);

    // Without wrapping a long line stays one line.
    text.horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    text.text = "aaa bbb ccc";
    EXPECT_EQ(text.Layout({0, 0, 10, 200}).lines.size(), 1u);

    // GTEST_SKIP returns from the test, so the line-breaking checks above still count without a
    // font.
    if (!font->Valid()) GTEST_SKIP() << "no system font: glyph placement not checked";
    text.text = "<color=red>ab</color>c";
    text.alignment = eng::TextAnchor::UpperRight;
    r = text.Layout({0, 0, 300, 100});
    // Tags produce no glyphs.
    ASSERT_EQ(r.glyphs.size(), 3u);
    // A glyph's box can stop short of its advance width, hence the tolerance.
    EXPECT_NEAR(r.glyphs.back().max.x, 300, 3.0f);  // ends at the right edge
    EXPECT_EQ(r.glyphs[0].color, kRed);
    EXPECT_EQ(r.glyphs[2].color, text.color);
    // The y axis points up, so the top line of a rect 100 high reaches above 80 at font size 20.
    EXPECT_GT(r.glyphs[0].max.y, 100 - 20);  // first line at the top
    text.alignment = eng::TextAnchor::LowerLeft;
    r = text.Layout({0, 0, 300, 100});
    EXPECT_LT(r.glyphs[0].min.y, 20);
    EXPECT_NEAR(r.glyphs[0].min.x, 0, 3.0f);
}

}  // namespace
}  // namespace uitest
