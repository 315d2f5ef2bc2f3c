/*
 * Checks the quads the interface produces, both from canvases and from immediate-mode calls. Each
 * test builds objects through the fixture, runs a frame with Step and reads the quad list from
 * Ui().LastDrawn(); the last test calls Render directly and reads what the render system received.
 * Quads appear in drawing order, so an index identifies which object made them. Tests that need
 * glyphs skip themselves when no system font is available.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixtures.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::Vector2;

// Its results are read from outside after a frame: clicked holds the answer of the latest drawing
// pass, so a test must look at it before the next Step.
class Overlay : public eng::Component {
public:
    bool draw = true;
    bool clicked = false;
    void OnImmediateGui() override {
        // Returning here also leaves clicked at its last value, since only the Button call
        // rewrites it.
        if (!draw) return;
        eng::Gui::Box({10, 10, 50, 20}, {0, 0, 0, 0.5f});
        clicked = eng::Gui::Button({700, 500, 80, 40}, "Close");
    }
};

class UiDrawTest : public UiTest {};

TEST_F(UiDrawTest, CanvasesDrawInOrderThenTheImmediatePass) {
    auto& top = MakeCanvas("Top", 1);
    auto& bottom = MakeCanvas("Bottom", 0);
    auto& a = MakeImage(top.gameObject(), "A", {0, 0, 10, 10});
    a.color = {1, 0, 0, 1};
    auto& b = MakeImage(bottom.gameObject(), "B", {0, 0, 20, 20});
    b.color = {0, 1, 0, 1};
    auto& overlay = eng::CreateObject("Overlay").AddComponent<Overlay>();
    Step();
    const auto& q = Ui().LastDrawn().Quads();
    // Two images, the box and at least one quad for the button; how many quads a button takes is
    // left open.
    ASSERT_GE(q.size(), 4u);
    // B comes first although its canvas was made second, because sorting order 0 draws before 1.
    EXPECT_EQ(q[0].color, b.color);
    EXPECT_EQ(q[1].color, a.color);
    EXPECT_EQ(q[2].corners[2], Vector2(60, 30));  // the box, after the canvases

    overlay.draw = false;
    // The group sits on the canvas object itself and fades the image below it: 1 * 0.5 = 0.5.
    bottom.gameObject().AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    Step();
    // With the overlay silent just the two images remain, so the count can be exact.
    ASSERT_EQ(Ui().LastDrawn().Quads().size(), 2u);
    EXPECT_NEAR(Ui().LastDrawn().Quads()[0].color.a, 0.5f, 1e-6f);
    top.SetEnabled(false);
    Step();
    EXPECT_EQ(Ui().LastDrawn().Quads().size(), 1u);
}

TEST_F(UiDrawTest, ImmediateButtonReportsAClickInsideIt) {
    auto& overlay = eng::CreateObject("Overlay").AddComponent<Overlay>();
    Step();  // the first pass brings the interface up
    // The point lies inside the button, which spans 700 to 780 across and 500 to 540 up the other
    // axis.
    eng::Input::Feed().BeginTouch(0, {720, 510});
    Step();
    EXPECT_FALSE(overlay.clicked);
    // The click is reported in the frame that sees the release, not the one that sees the press,
    // and for that single frame.
    eng::Input::Feed().EndTouch(0);
    Step();
    EXPECT_TRUE(overlay.clicked);
    Step();
    EXPECT_FALSE(overlay.clicked);
    eng::Input::Feed().BeginTouch(0, {720, 510});
    Step();
    // The move and the release reach the same frame, so the press began on the button but ended
    // outside it, which must not count as a click.
    eng::Input::Feed().MoveTouch(0, {100, 100});
    eng::Input::Feed().EndTouch(0);
    Step();
    EXPECT_FALSE(overlay.clicked);
}

TEST_F(UiDrawTest, TextDrawsGlyphsScaledWithTheCanvas) {
    auto& canvas = MakeCanvas();
    // Glyphs are rasterised at font size times scale, 20 * 2 = 40, which is why the checks below
    // ask for Font::Get(40).
    canvas.scaleFactor = 2;
    auto& text = MakeRect(canvas.gameObject(), "Label", {0, 0}, {0, 0}, {0, 0}, {200, 50})
                     .gameObject()
                     .AddComponent<eng::Text>();
    // The tags draw nothing and neither does the space, leaving H, i, t, h, e, r, e. Index 2 is
    // therefore the first green glyph.
    text.text = "Hi <color=#00FF00>there</color>";
    text.fontSize = 20;
    Step();
    const auto& q = Ui().LastDrawn().Quads();
    if (!eng::Font::Get(40)->Valid()) GTEST_SKIP() << "no system font";
    ASSERT_EQ(q.size(), 7u);  // one per visible glyph
    EXPECT_EQ(q[2].color, (eng::Color{0, 1, 0, 1}));
    for (const auto& g : q) {
        EXPECT_GE(g.corners[0].x, 0);
        EXPECT_LE(g.corners[2].y, 100.5f);  // inside the rect, which is 100 pixels high at scale 2
        EXPECT_EQ(g.texture.get(), eng::Font::Get(40)->Atlas().get());
    }
}

// A text keeps its layout from frame to frame; whatever the layout depends on, a change shows in the
// next frame exactly as a text made afresh with the same settings draws.
TEST_F(UiDrawTest, TextDrawnAgainShowsEveryChange) {
    if (!eng::Font::Get(20)->Valid()) GTEST_SKIP() << "no system font";
    auto& canvas = MakeCanvas("Kept", 0);
    auto& rect = MakeRect(canvas.gameObject(), "Label", {0, 0}, {0, 0}, {0, 0}, {200, 50});
    auto& text = rect.gameObject().AddComponent<eng::Text>();
    text.text = "one two three";
    text.fontSize = 20;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up: each one is applied on top of those before it, so the order matters.
    // The first entry changes nothing and covers the first layout; the later ones act on a text
    // that has already been drawn.
    const Change changes[] = {
        {"nothing", [] {}},
        {"text", [&] { text.text = "four five"; }},
        {"colour",
         [&] {
             text.color = {1, 0, 0, 1};
         }},
        {"font size", [&] { text.fontSize = 30; }},
        {"alignment", [&] { text.alignment = eng::TextAnchor::LowerRight; }},
        {"line spacing", [&] { text.lineSpacing = 2; }},
        {"rect",
         [&] {
             rect.sizeDelta = {60, 200};
         }},
        {"wrapping", [&] { text.horizontalOverflow = eng::HorizontalWrapMode::Overflow; }},
        {"canvas scale", [&] { canvas.scaleFactor = 2; }},
        {"rich text",
         [&] {
             text.text = "a <color=#00FF00>b</color>";
             text.richText = false;
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The twin: the same text on an identical canvas drawn after it, new every time.
        auto& twinCanvas = MakeCanvas("Twin", 1);
        // Every setting changed in the table must be copied to the twin here or passed to
        // MakeRect, otherwise the two texts differ for a reason unrelated to the kept layout.
        twinCanvas.scaleFactor = canvas.scaleFactor;
        auto& twinRect = MakeRect(twinCanvas.gameObject(), "Label", {0, 0}, {0, 0}, {0, 0}, rect.sizeDelta);
        auto& twin = twinRect.gameObject().AddComponent<eng::Text>();
        twin.text = text.text;
        twin.fontSize = text.fontSize;
        twin.color = text.color;
        twin.alignment = text.alignment;
        twin.lineSpacing = text.lineSpacing;
        twin.horizontalOverflow = text.horizontalOverflow;
        twin.richText = text.richText;
        Step();
        const auto& q = Ui().LastDrawn().Quads();
        // The twin's canvas has the higher sorting order, so the first half of the quads is the
        // kept text and the second half the twin. An odd count would make the split meaningless,
        // and an empty list would let the loop pass without comparing anything.
        ASSERT_EQ(q.size() % 2, 0u);
        ASSERT_GT(q.size(), 0u);
        const size_t n = q.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(q[i].color, q[n + i].color) << "glyph " << i;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(q[i].corners[k], q[n + i].corners[k]) << "glyph " << i;
                EXPECT_EQ(q[i].uvs[k], q[n + i].uvs[k]) << "glyph " << i;
            }
        }
        // The twin has to go before the next round, or three texts would be drawn and the halves
        // would no longer match up.
        eng::DestroyImmediate(&twinCanvas.gameObject());
    }
}

TEST_F(UiDrawTest, TheRendererGetsTheOverlayEachFrame) {
    auto& render = engine.GetSubsystem<eng::RenderSystem>();
    render.SetScreenSize({1600, 1200});  // twice the input's screen: quads follow the window's pixels
    MakeImage(MakeCanvas().gameObject(), "A", {10, 10, 100, 100});
    // No Step here: Render alone must lay out the canvas and hand its quads over.
    Ui().Render();
    ASSERT_EQ(render.Overlay().Quads().size(), 1u);
    // The far corner is at 10 + 100 = 110 on the 800x600 input screen, and doubles to 220 in the
    // 1600x1200 window.
    EXPECT_EQ(render.Overlay().Quads()[0].corners[2], Vector2(220, 220));
}

}  // namespace
}  // namespace uitest
