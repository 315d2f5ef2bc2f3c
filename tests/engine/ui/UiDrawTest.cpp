#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::Vector2;

class Overlay : public eng::Component {
public:
    bool draw = true;
    bool clicked = false;
    void OnImmediateGui() override {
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
    ASSERT_GE(q.size(), 4u);
    EXPECT_EQ(q[0].color, b.color);
    EXPECT_EQ(q[1].color, a.color);
    EXPECT_EQ(q[2].corners[2], Vector2(60, 30));  // the box, after the canvases

    overlay.draw = false;
    bottom.gameObject().AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    Step();
    ASSERT_EQ(Ui().LastDrawn().Quads().size(), 2u);
    EXPECT_NEAR(Ui().LastDrawn().Quads()[0].color.a, 0.5f, 1e-6f);
    top.SetEnabled(false);
    Step();
    EXPECT_EQ(Ui().LastDrawn().Quads().size(), 1u);
}

TEST_F(UiDrawTest, ImmediateButtonReportsAClickInsideIt) {
    auto& overlay = eng::CreateObject("Overlay").AddComponent<Overlay>();
    Step();  // the first pass brings the interface up
    eng::Input::Feed().BeginTouch(0, {720, 510});
    Step();
    EXPECT_FALSE(overlay.clicked);
    eng::Input::Feed().EndTouch(0);
    Step();
    EXPECT_TRUE(overlay.clicked);
    Step();
    EXPECT_FALSE(overlay.clicked);
    eng::Input::Feed().BeginTouch(0, {720, 510});
    Step();
    eng::Input::Feed().MoveTouch(0, {100, 100});
    eng::Input::Feed().EndTouch(0);
    Step();
    EXPECT_FALSE(overlay.clicked);
}

TEST_F(UiDrawTest, TextDrawsGlyphsScaledWithTheCanvas) {
    auto& canvas = MakeCanvas();
    canvas.scaleFactor = 2;
    auto& text = MakeRect(canvas.gameObject(), "Label", {0, 0}, {0, 0}, {0, 0}, {200, 50})
                     .gameObject()
                     .AddComponent<eng::Text>();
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

TEST_F(UiDrawTest, TheRendererGetsTheOverlayEachFrame) {
    auto& render = engine.GetSubsystem<eng::RenderSystem>();
    render.SetScreenSize({1600, 1200});  // twice the input's screen: quads follow the window's pixels
    MakeImage(MakeCanvas().gameObject(), "A", {10, 10, 100, 100});
    Ui().Render();
    ASSERT_EQ(render.Overlay().Quads().size(), 1u);
    EXPECT_EQ(render.Overlay().Quads()[0].corners[2], Vector2(220, 220));
}

}  // namespace
}  // namespace uitest
