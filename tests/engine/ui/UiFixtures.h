/*
 * Gives the interface tests an engine of their own and short ways to build canvases, rects and
 * images on it. A test makes a canvas, hangs rects or images below its object, feeds input, and
 * then calls Step to run whole frames or Ui() to reach the interface system directly. Positions
 * count from the bottom-left corner.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// A fresh engine with an 800x600 screen and helpers to build canvases in code.
class UiTest : public ::testing::Test {
public:
    // Members are constructed before this body runs, so the engine already exists when the screen
    // size is fed.
    UiTest() { eng::Input::Feed().SetScreen(800, 600); }

    eng::UiSystem& Ui() { return engine.GetSubsystem<eng::UiSystem>(); }

    // One canvas unit per pixel unless told otherwise.
    eng::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto& o = eng::CreateObject(name);
        auto& c = o.AddComponent<eng::Canvas>();
        c.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
        c.sortingOrder = sortingOrder;
        return c;
    }

    // The anchors are fractions of the parent's rect, and size is added to the span between them.
    // On an 800 wide parent, anchors 0 to 0.5 with size 0 give a width of 400.
    static eng::UiRect& MakeRect(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                                 eng::Vector2 anchorMax, eng::Vector2 pivot, eng::Vector2 size,
                                 eng::Vector2 position = {0, 0}) {
        auto& o = eng::CreateObject(name, &parent);
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.sizeDelta = size;
        r.anchoredPosition = position;
        return r;
    }

    // A rect with its bottom-left corner at `pos` (pixels) and an image on it.
    static eng::Image& MakeImage(eng::GameObject& parent, const std::string& name, eng::Rect where) {
        // With anchors and pivot all at zero, the position is an offset from the parent's
        // bottom-left corner, so an image nested in another image is placed relative to that one,
        // not to the screen.
        auto& r =
            MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, {where.width, where.height}, {where.x, where.y});
        return r.gameObject().AddComponent<eng::Image>();
    }

    void Step(int frames = 1) {
        // Input fed before the call is what the first of these frames sees.
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }

    eng::Engine engine;
};

// Uses EXPECT checks, so one wrong rect reports each side that is off and the test goes on.
inline void ExpectRect(const eng::Rect& got, const eng::Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace uitest
