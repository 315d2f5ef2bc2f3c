/*
 * Drives the joystick, button and slider the way a player would: a test queues touches or mouse
 * changes in the input feed, steps the UI so that it sees them, then reads the control's state.
 * Each change that matters needs its own step, since the controls react to what a frame finds. The
 * last tests load scenes from JSON text whose listeners call methods on Receiver by name, and
 * Receiver leaves its results in globals that the tests read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixtures.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::Vector2;

class UiControlsTest : public UiTest {
protected:
    eng::Canvas& canvas = MakeCanvas();
    eng::InputFeed& feed = eng::Input::Feed();

    // The step between touch and release lets the UI see the finger down for a frame before it
    // lifts.
    void Tap(Vector2 at, int finger = 1) {
        feed.BeginTouch(finger, at);
        Step();
        feed.EndTouch(finger);
        Step();
    }
    // Presses at one point, moves with the button held, and releases at the other. The move gets
    // its own step, so the pointer is already at the second point when the button comes up.
    void Click(Vector2 down, Vector2 up) {
        feed.SetMousePosition(down);
        feed.Hold("mouse 0");
        Step();
        feed.SetMousePosition(up);
        Step();
        feed.Release("mouse 0");
        Step();
    }
};

// A joystick background of 200 units at (50, 50)..(250, 250) with a knob in its centre.
struct Stick {
    eng::Joystick* stick;
    eng::UiRect* knob;
};

// The knob is anchored and pivoted at the middle of the background, so an anchored position of (0,
// 0) means centred. The returned pointers refer to components of the scene objects and last only
// as long as those do.
Stick MakeStick(eng::GameObject& parent) {
    auto& bg = UiTest::MakeImage(parent, "Joystick", {50, 50, 200, 200});
    auto& knob =
        UiTest::MakeRect(bg.gameObject(), "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
    knob.gameObject().AddComponent<eng::Image>();
    auto& j = bg.gameObject().AddComponent<eng::Joystick>();
    j.handle = &knob;
    return {&j, &knob};
}

TEST_F(UiControlsTest, TouchDragOnTheJoystickGivesItsAxesAndReleaseCentresIt) {
    Stick s = MakeStick(canvas.gameObject());
    feed.BeginTouch(3, {150, 150});
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
    EXPECT_TRUE(s.stick->IsHeld());

    struct Case {
        Vector2 finger, axes;
    };
    // Offsets are taken from the centre (150, 150) and divided by the radius of 100. (210, 230) is
    // 60 and 80 away, giving 0.6 and 0.8. Beyond the circle the length is cut to 1 and the
    // direction kept: (50, 50) is 141.4 away, so each axis gives -100 / 141.4 = -0.7071.
    const Case moves[] = {{{250, 150}, {1, 0}},
                          {{150, 100}, {0, -0.5f}},
                          {{400, 150}, {1, 0}},
                          {{210, 230}, {0.6f, 0.8f}},
                          {{50, 50}, {-0.70711f, -0.70711f}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.finger.x << "," << m.finger.y);
        feed.MoveTouch(3, m.finger);
        Step();
        EXPECT_NEAR(s.stick->Horizontal(), m.axes.x, 1e-4f);
        EXPECT_NEAR(s.stick->Vertical(), m.axes.y, 1e-4f);
        // The knob moves by the limited axes times the radius, so it stays on the circle when the
        // finger goes past it.
        EXPECT_NEAR(s.knob->anchoredPosition.x, m.axes.x * 100, 1e-2f);
        EXPECT_NEAR(s.knob->anchoredPosition.y, m.axes.y * 100, 1e-2f);
    }
    // A second finger landing on the stick does not take it over.
    feed.BeginTouch(4, {160, 160});
    Step();
    feed.MoveTouch(4, {250, 250});
    Step();
    // Still the value from finger 3, whose last position was (50, 50).
    EXPECT_NEAR(s.stick->Horizontal(), -0.70711f, 1e-4f);
    feed.EndTouch(4);
    Step();
    // Lifting the second finger must not release the hold of the first.
    EXPECT_TRUE(s.stick->IsHeld());

    feed.EndTouch(3);
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
    EXPECT_EQ(s.knob->anchoredPosition, Vector2(0, 0));
    EXPECT_FALSE(s.stick->IsHeld());

    // Hiding the stick's canvas while it is held lets it go.
    feed.BeginTouch(3, {150, 150});
    Step();
    feed.MoveTouch(3, {250, 150});
    Step();
    EXPECT_EQ(s.stick->Horizontal(), 1);
    canvas.SetEnabled(false);
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
    // The finger is still down, but its hold ended with the canvas, so moving it has no effect.
    feed.MoveTouch(3, {150, 250});
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
    feed.EndTouch(3);
    Step();
}

TEST_F(UiControlsTest, JoystickDeadZoneAxesAndTheMouse) {
    Stick s = MakeStick(canvas.gameObject());
    s.stick->deadZone = 0.2f;
    feed.BeginTouch(0, {150, 150});
    Step();
    feed.MoveTouch(0, {165, 150});  // 0.15 of the radius: inside the dead zone
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
    s.stick->axisOptions = eng::JoystickAxes::Horizontal;
    // The offset is (50, 100). The vertical part is dropped before the length is limited;
    // otherwise x would come out as 50 / 111.8 = 0.447. The dead zone only cuts off small offsets
    // and does not rescale the rest, so the result is 0.5.
    feed.MoveTouch(0, {200, 250});
    Step();
    EXPECT_NEAR(s.stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(s.stick->Vertical(), 0);
    // A cancelled touch must centre the stick just as a lifted one does.
    feed.CancelTouch(0);
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));

    // The mouse drags it too.
    s.stick->axisOptions = eng::JoystickAxes::Both;
    feed.SetMousePosition({150, 150});
    feed.Hold("mouse 0");
    Step();
    feed.SetMousePosition({150, 250});
    Step();
    EXPECT_NEAR(s.stick->Vertical(), 1, 1e-4f);
    feed.Release("mouse 0");
    Step();
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));

    // A finger that lands outside and slides in does not move it.
    feed.BeginTouch(2, {500, 500});
    Step();
    feed.MoveTouch(2, {200, 150});
    Step();
    // Who drags is decided where the press begins, not where the finger is later.
    EXPECT_EQ(s.stick->Direction(), Vector2(0, 0));
}

TEST_F(UiControlsTest, ClickOnAButtonCallsItsListener) {
    auto& image = MakeImage(canvas.gameObject(), "Button", {100, 100, 200, 80});
    auto& button = image.gameObject().AddComponent<eng::Button>();
    // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so taps on
    // the button land on the label.
    auto& label = MakeRect(image.gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})
                      .gameObject()
                      .AddComponent<eng::Text>();
    label.text = "Go";
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    // Press and release may be at different points as long as both are on the button.
    Click({150, 120}, {160, 130});
    EXPECT_EQ(clicks, 1);
    Tap({200, 140});  // on the label: the press goes up to the button
    EXPECT_EQ(clicks, 2);
    Click({150, 120}, {500, 500});  // let go elsewhere
    EXPECT_EQ(clicks, 2);
    Click({500, 500}, {150, 120});  // pressed elsewhere
    EXPECT_EQ(clicks, 2);

    // Three switches are tried one at a time: the button's own, the group's interactable, and the
    // group's raycast blocking. Each is restored before the next is turned off, so each must stop
    // the click alone, and the last tap shows that nothing stayed blocked.
    button.interactable = false;
    Tap({200, 140});
    EXPECT_EQ(clicks, 2);
    button.interactable = true;
    auto& group = canvas.gameObject().AddComponent<eng::CanvasGroup>();
    group.interactable = false;
    Tap({200, 140});
    EXPECT_EQ(clicks, 2);
    group.interactable = true;
    group.blocksRaycasts = false;
    Tap({200, 140});
    EXPECT_EQ(clicks, 2);
    group.blocksRaycasts = true;
    Tap({200, 140});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiControlsTest, ButtonTintFollowsHoverPressAndDisabled) {
    auto& image = MakeImage(canvas.gameObject(), "Button", {100, 100, 200, 80});
    auto& button = image.gameObject().AddComponent<eng::Button>();
    // Without a fade the new tint is in place after a single step.
    button.colors.fadeDuration = 0;
    Step();
    EXPECT_EQ(image.RendererColor(), button.colors.normalColor);
    feed.SetMousePosition({150, 120});
    Step();
    EXPECT_EQ(image.RendererColor(), button.colors.highlightedColor);
    feed.Hold("mouse 0");
    Step();
    EXPECT_EQ(image.RendererColor(), button.colors.pressedColor);
    feed.Release("mouse 0");
    feed.SetMousePosition({600, 500});
    Step();
    EXPECT_EQ(image.RendererColor(), button.colors.normalColor);
    button.interactable = false;
    Step();
    EXPECT_EQ(image.RendererColor(), button.colors.disabledColor);

    // With a fade the tint gets there over the fade time, on real time.
    button.interactable = true;
    button.colors.fadeDuration = 0.1f;
    Step();
    // One step covers only part of the fade, so the drawn colour is still on its way while the
    // target is already the normal colour.
    EXPECT_NE(image.RendererColor(), button.colors.normalColor);
    EXPECT_EQ(image.FadeTarget(), button.colors.normalColor);
    Step(10);
    EXPECT_EQ(image.RendererColor(), button.colors.normalColor);
}

TEST_F(UiControlsTest, SliderDragChangesItsValue) {
    auto& bg = MakeImage(canvas.gameObject(), "Slider", {100, 100, 200, 20});
    auto& fillArea = MakeRect(bg.gameObject(), "Fill Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto& fill = MakeRect(fillArea.gameObject(), "Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0});
    fill.gameObject().AddComponent<eng::Image>();
    auto& slider = bg.gameObject().AddComponent<eng::Slider>();
    slider.fillRect = &fill;
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The bar spans x 100 to 300, so 160 is 60 / 200 = 0.3 of the way, or 3 out of 10.
    feed.BeginTouch(7, {160, 110});  // 30 % along
    Step();
    EXPECT_EQ(slider.Value(), 3);
    // 161 / 200 of 10 is 8.05, which rounds to 8. The finger is also above the bar, which ends at
    // y 120, yet the drag goes on.
    feed.MoveTouch(7, {261, 130});  // 80.5 %, rounded
    Step();
    EXPECT_EQ(slider.Value(), 8);
    feed.MoveTouch(7, {900, 110});  // past the end
    Step();
    EXPECT_EQ(slider.Value(), 10);
    feed.EndTouch(7);
    Step();
    // One call for each change of value; lifting the finger adds none.
    EXPECT_EQ(seen, (std::vector<float>{3, 8, 10}));
    ExpectRect(fill.ScreenRect(), {100, 100, 200, 20});

    // Rounded to 2, so the fill covers 0.2 of 200, which is 40 units.
    slider.SetValue(2.4f);
    EXPECT_EQ(slider.Value(), 2);
    EXPECT_NEAR(slider.NormalizedValue(), 0.2f, 1e-6f);
    Step();
    ExpectRect(fill.ScreenRect(), {100, 100, 40, 20});
    slider.SetValue(2);  // no change, no call
    slider.SetValueWithoutNotify(5);
    // Three calls from the drag and one from setting 2.4; neither of the two lines above adds
    // another.
    EXPECT_EQ(seen.size(), 4u);
    slider.direction = eng::SliderDirection::RightToLeft;
    slider.wholeNumbers = false;
    feed.BeginTouch(8, {150, 110});
    Step();
    // 150 is a quarter of the way from the left, hence three quarters from the right: 7.5, kept
    // unrounded now that whole numbers are off.
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-4f);
}

// Globals, because the scene loader creates the Receiver and the tests hold no pointer to it. They
// outlive a test, so a test that reads them resets them first.
int g_Hits = 0, g_Sum = 0;
float g_Volume = -1;

class Receiver : public eng::Component {
public:
    void Hit() { ++g_Hits; }
    void Add(int n) { g_Sum += n; }
    void SetVolume(float v) { g_Volume = v; }
    // Scene data finds methods by these strings, so they must match the "method" entries in the
    // scene text.
    static void Describe(eng::TypeBuilder<Receiver>& d) {
        d.Method("Hit", &Receiver::Hit);
        d.Method("Add", &Receiver::Add);
        d.Method("SetVolume", &Receiver::SetVolume);
    }
};
// The string is the type name that the scene text uses for the component and for listener targets.
ENG_REGISTER_TYPE(Receiver, "uitest::Receiver");

// Play covers (0, 0) to (100, 40) and calls Hit, then Add with a fixed argument of 5. Volume
// covers (0, 100) to (100, 120), and its listener has no argument of its own, so SetVolume
// receives the slider's value.
const char* kScene = R"({
  "name": "Menu",
  "objects": [
    { "name": "Receiver", "components": [ { "type": "uitest::Receiver" } ] },
    { "name": "Canvas", "components": [ { "type": "eng::Canvas", "scaleMode": "ConstantPixelSize", "sortingOrder": 2 } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 40] },
            { "type": "eng::Image", "color": "#FF8800", "imageType": "Filled", "fillAmount": 1 },
            { "type": "eng::Button", "onClick": [
                { "target": { "ref": "/Receiver", "component": "uitest::Receiver" }, "method": "Hit" },
                { "target": { "ref": "/Receiver", "component": "uitest::Receiver" }, "method": "Add", "argument": 5 } ] } ] },
        { "name": "Volume", "components": [
            { "type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [0, 100], "sizeDelta": [100, 20] },
            { "type": "eng::Image" },
            { "type": "eng::Slider", "maxValue": 2, "value": 0.5, "onValueChanged": [
                { "target": { "ref": "/Receiver", "component": "uitest::Receiver" }, "method": "SetVolume" } ] } ] }
      ] }
  ] })";

TEST_F(UiControlsTest, SceneDataWiresPersistentListeners) {
    g_Hits = g_Sum = 0;
    g_Volume = -1;
    ASSERT_TRUE(engine.Scenes().LoadFromText(kScene, "menu.json"));
    Tap({50, 20});
    EXPECT_EQ(g_Hits, 1);
    EXPECT_EQ(g_Sum, 5);
    auto* slider = eng::GameObject::Find("Volume")->GetComponent<eng::Slider>();
    EXPECT_EQ(slider->Value(), 0.5f);
    // 75 of 100 units along a slider that goes up to 2 gives 1.5.
    Tap({75, 110});
    EXPECT_NEAR(g_Volume, 1.5f, 1e-5f);

    // A copy keeps the authored calls and drops the ones added at run time.
    auto* play = eng::GameObject::Find("Play");
    int runtime = 0;
    play->GetComponent<eng::Button>()->onClick.AddListener([&] { ++runtime; });
    eng::GameObject* copy = eng::Instantiate(*play, play->Parent());
    // Presses the copy directly, without input, because it lies at the same place as the original.
    copy->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(g_Hits, 2);
    EXPECT_EQ(runtime, 0);

    // The console sees the fields by their scene names.
    const auto* info = eng::TypeRegistry::Find("eng::Button");
    ASSERT_NE(info, nullptr);
    // Writes the field back out as JSON, so the entries can be compared with the scene text; index
    // 1 is the Add call.
    const auto written = info->FindField("onClick")->write(play->GetComponent<eng::Button>());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["method"], "Add");
    EXPECT_EQ(written[1]["argument"], 5);
}

TEST_F(UiControlsTest, BadListenersAreReportedAndTheSceneIsKept) {
    const char* bad = R"({ "name": "Bad", "objects": [
      { "name": "Receiver", "components": [ { "type": "uitest::Receiver" } ] },
      { "name": "B", "components": [ { "type": "eng::Button", "onClick": [
          { "target": { "ref": "/Receiver", "component": "uitest::Receiver" }, "method": "Missing" },
          { "target": { "ref": "/Receiver" }, "method": "Hit" },
          { "target": { "ref": "/Nobody", "component": "uitest::Receiver" }, "method": "Hit" } ] } ] } ] })";
    // Loads a good scene first, so that there is one to keep when the bad load fails.
    ASSERT_TRUE(engine.Scenes().LoadFromText(kScene, "menu.json"));
    EXPECT_FALSE(engine.Scenes().LoadFromText(bad, "bad.json"));
    const auto& errors = engine.Scenes().LastErrors();
    // The load goes on past the first bad listener and reports all three: an unknown method, a
    // target without a component, and a reference to an object that does not exist.
    EXPECT_EQ(errors.size(), 3u);
    // Looks for each fragment in any of the messages, so neither their order nor their full
    // wording matters.
    for (const char* want : {"uitest::Receiver has no method Missing", "names its component", "/Nobody"}) {
        bool found = false;
        for (const auto& e : errors) found = found || e.find(want) != std::string::npos;
        EXPECT_TRUE(found) << want;
    }
    EXPECT_EQ(engine.Scenes().Active()->Name(), "Menu");
}

}  // namespace
}  // namespace uitest
