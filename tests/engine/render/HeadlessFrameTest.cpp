#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Debug.h"

namespace {

using eng::Vector3;

// Headless, the frame is built only when read; what a read sees is what a frame built every time
// would have recorded, however many frames went by unread.
TEST(HeadlessFrameTest, UnreadFramesKeepTheirClocksAndTheReadOneIsComplete) {
    RenderFixture f;
    eng::MeshRenderer& box = f.Box("Box", {0, 0, 5});
    f.AddLight(eng::LightType::Point, {0, 2, 5});
    // A line a frame for 120 frames, none read: each lives one frame, so one is left, not 120.
    for (int i = 0; i < 120; ++i) {
        eng::Debug::DrawLine({0, 0, 0}, {1, 0, 0}, eng::Color::White(), 0);
        f.engine.Step(1.0f / 60);
    }
    const eng::RenderStats& s = f.Render().LastFrame();
    const long counted = s.frame;
    EXPECT_GE(counted, 119) << "every frame counted, built or not";
    EXPECT_EQ(s.debugLines, 1);
    EXPECT_EQ(s.renderers, 1);
    EXPECT_EQ(s.lights, 1);
    EXPECT_TRUE(box.IsVisible());
    // Moved while unread: the next read sees where it is now.
    box.transform().SetPosition({0, 0, -5});
    f.engine.Step(1.0f / 60);
    f.engine.Step(1.0f / 60);
    EXPECT_EQ(f.Render().LastFrame().renderers, 0);
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(f.Render().LastFrame().frame, counted + 2);
}

// The interface is drawn anew each frame and cleared after it: its counts belong to the frame that
// drew it even when the frame is read later.
TEST(HeadlessFrameTest, OverlayCountsAreTakenWhenTheFrameEnds) {
    RenderFixture f;
    f.engine.Step(1.0f / 60);
    f.Render().Overlay().AddRect({0, 0, 10, 10}, eng::Color::White());
    f.Render().Overlay().AddRect({20, 0, 10, 10}, eng::Color::White());
    f.engine.Step(1.0f / 60);
    EXPECT_EQ(f.Render().LastFrame().overlayQuads, 2);
    EXPECT_EQ(f.Render().LastFrame().overlayDrawCalls, 1);
    f.engine.Step(1.0f / 60);
    EXPECT_EQ(f.Render().LastFrame().overlayQuads, 0);
}

// Each render frame is built from the poses of the moment: a parent moved between frames carries
// its drawn child along, headless as in a window.
TEST(HeadlessFrameTest, ChildOfAMovedParentIsDrawnWhereItIsNow) {
    RenderFixture f;
    eng::GameObject& parent = eng::CreateObject("Parent");
    parent.transform().SetPosition({0, 0, 5});
    f.Box("Child", {1, 0, 5}, &parent);
    f.Frame();
    parent.transform().SetPosition({0, 0, 9});
    f.Frame();
    const auto& pass = f.Render().LastFrameData().passes[0];
    ASSERT_EQ(pass.opaque.size(), 1u);
    EXPECT_NEAR(pass.opaque[0].model[3].z, 9, 1e-5f);
    EXPECT_NEAR(pass.opaque[0].model[3].x, 1, 1e-5f);
}

}  // namespace
