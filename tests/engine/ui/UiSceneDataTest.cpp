/*
 * Loads small scenes written as JSON text through the engine's scene loader and checks the
 * components that come out. The first test takes one HUD full of interface components and compares
 * their fields, references and computed rectangles with the data. Two more cover bad input: a
 * value of the wrong kind fails the load and is reported by field, while an absent picture costs
 * only a warning. The last leaves scene text aside and adds a canvas from inside a running
 * subsystem. A scene has to be loaded before GameObject::Find can return its objects.
 */
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

// The data uses more than one spelling for the same kind of value: a sprite as an object with an
// asset or as a plain string, an enumeration by name or by number (verticalOverflow is 1), a
// colour as four numbers or as a hex string. The handle's "./Knob" is looked up from Stick itself,
// so Knob must remain its child.
const char* kHud = R"({
  "name": "Hud",
  "objects": [
    { "name": "HUD", "components": [
        { "type": "eng::Canvas", "scaleMode": "scalewithscreensize", "referenceResolution": [800, 600],
          "matchWidthOrHeight": 1, "sortingOrder": 3 },
        { "type": "eng::CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true } ],
      "children": [
        { "name": "Health", "components": [
            { "type": "eng::UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "sizeDelta": [200, 20], "anchoredPosition": [10, -10] },
            { "type": "eng::Image", "sprite": { "asset": "builtin/white" }, "imageType": "Filled",
              "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.75, "color": [1, 0, 0, 1],
              "raycastTarget": false, "preserveAspect": false } ] },
        { "name": "Count", "components": [
            { "type": "eng::UiRect", "sizeDelta": [100, 30] },
            { "type": "eng::Text", "text": "x 2", "fontSize": 18, "alignment": "MiddleRight",
              "horizontalOverflow": "Overflow", "verticalOverflow": 1, "richText": true, "lineSpacing": 1.2 } ] },
        { "name": "Stick", "components": [
            { "type": "eng::UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
              "anchoredPosition": [150, 150] },
            { "type": "eng::Image", "sprite": "builtin/circle" },
            { "type": "eng::Joystick", "handle": { "ref": "./Knob", "component": "eng::UiRect" },
              "handleRange": 0.8, "deadZone": 0.1, "axisOptions": "Both" } ],
          "children": [ { "name": "Knob", "components": [ { "type": "eng::UiRect", "sizeDelta": [80, 80] },
                                                          { "type": "eng::Image" } ] } ] },
        { "name": "Feed", "components": [
            { "type": "eng::UiRect", "sizeDelta": [300, 200] },
            { "type": "eng::VerticalLayoutGroup", "spacing": 4, "childAlignment": "LowerLeft",
              "padding": { "left": 2, "right": 2, "top": 1, "bottom": 1 },
              "childControlWidth": true, "childControlHeight": false,
              "childForceExpandWidth": true, "childForceExpandHeight": false } ] },
        { "name": "Bullets", "components": [
            { "type": "eng::UiRect", "sizeDelta": [300, 40] },
            { "type": "eng::GridLayoutGroup", "cellSize": [8, 24], "spacing": [2, 0], "startCorner": "UpperLeft",
              "startAxis": "Horizontal", "constraint": "FixedRowCount", "constraintCount": 1 } ] },
        { "name": "Fire", "components": [
            { "type": "eng::UiRect" }, { "type": "eng::Image" },
            { "type": "eng::Button", "interactable": true, "transition": "ColorTint",
              "colors": { "pressedColor": "#808080", "fadeDuration": 0 } } ] },
        { "name": "Sensitivity", "components": [
            { "type": "eng::UiRect" }, { "type": "eng::Image" },
            { "type": "eng::Slider", "minValue": 1, "maxValue": 10, "value": 30, "wholeNumbers": true,
              "direction": "BottomToTop" } ] }
      ] }
  ] })";

class UiSceneDataTest : public UiTest {};

TEST_F(UiSceneDataTest, EveryInterfaceTypeLoadsFromSceneData) {
    // The pointers below are used without null checks, so a failed load has to end the test here.
    ASSERT_TRUE(engine.Scenes().LoadFromText(kHud, "hud.json"));
    auto* hud = eng::GameObject::Find("HUD");
    auto* canvas = hud->GetComponent<eng::Canvas>();
    EXPECT_EQ(canvas->scaleMode, eng::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // 1600 / 800 and 1200 / 600 are both 2, so the result is the same whichever side
    // matchWidthOrHeight favours.
    EXPECT_EQ(canvas->ScaleFor({1600, 1200}), 2);
    EXPECT_FALSE(hud->GetComponent<eng::CanvasGroup>()->interactable);

    auto* health = eng::GameObject::Find("Health")->GetComponent<eng::Image>();
    EXPECT_EQ(health->type, eng::ImageType::Filled);
    EXPECT_EQ(health->fillMethod, eng::FillMethod::Horizontal);
    EXPECT_EQ(health->fillAmount, 0.75f);
    ASSERT_TRUE(health->sprite);
    EXPECT_EQ(health->sprite->AssetPath(), "builtin/white");
    // Anchor and pivot are both the top left corner, so the top edge lies 10 below the screen's
    // 600 and the lower edge another 20 down: 600 - 10 - 20 = 570. The expected numbers hold for a
    // screen 600 high at scale 1.
    ExpectRect(health->GetRect()->ScreenRect(), {10, 600 - 30, 200, 20});

    auto* count = eng::GameObject::Find("Count")->GetComponent<eng::Text>();
    EXPECT_EQ(count->alignment, eng::TextAnchor::MiddleRight);
    EXPECT_EQ(count->horizontalOverflow, eng::HorizontalWrapMode::Overflow);
    // Written as the number 1 in the data, unlike the horizontal mode, which is given by name.
    EXPECT_EQ(count->verticalOverflow, eng::VerticalWrapMode::Overflow);

    auto* stick = eng::GameObject::Find("Stick")->GetComponent<eng::Joystick>();
    ASSERT_TRUE(stick->handle);
    // The reference names a component type as well as a path, so the handle is Knob's UiRect and
    // leads back to its object.
    EXPECT_EQ(stick->handle->gameObject().Name(), "Knob");
    EXPECT_EQ(stick->deadZone, 0.1f);

    auto* feed = eng::GameObject::Find("Feed")->GetComponent<eng::VerticalLayoutGroup>();
    EXPECT_EQ(feed->padding.left, 2);
    EXPECT_EQ(feed->childAlignment, eng::TextAnchor::LowerLeft);
    EXPECT_FALSE(feed->childControlHeight);
    auto* bullets = eng::GameObject::Find("Bullets")->GetComponent<eng::GridLayoutGroup>();
    EXPECT_EQ(bullets->constraint, eng::GridConstraint::FixedRowCount);
    EXPECT_EQ(bullets->cellSize, eng::Vector2(8, 24));

    auto* fire = eng::GameObject::Find("Fire")->GetComponent<eng::Button>();
    // #808080 holds 0x80 = 128 in each channel, about 0.502 once divided by 255; the tolerance
    // allows for float rounding.
    EXPECT_NEAR(fire->colors.pressedColor.r, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(fire->colors.fadeDuration, 0);
    // The data sets the button's own interactable to true, so a false further up the hierarchy
    // outweighs it.
    EXPECT_FALSE(fire->IsInteractable());  // the HUD's group says no

    auto* slider = eng::GameObject::Find("Sensitivity")->GetComponent<eng::Slider>();
    // The data asks for 30 in a range of 1 to 10.
    EXPECT_EQ(slider->Value(), 10);  // clamped once loaded
    EXPECT_EQ(slider->direction, eng::SliderDirection::BottomToTop);

    // The console reads enumerations back by name.
    const auto* info = eng::TypeRegistry::Find("eng::Image");
    // The member is called type but its data key is imageType; in scene data the key "type"
    // already names the component's class.
    EXPECT_EQ(info->FindField("imageType")->write(health), "Filled");
}

TEST_F(UiSceneDataTest, BadValuesAreReportedWithTheirField) {
    // Four values are wrong, spread over two components: an unknown name, a number outside the
    // enumeration, a number where a picture belongs, and an incomplete anchor name.
    const char* bad = R"({ "name": "Bad", "objects": [ { "name": "I", "components": [
        { "type": "eng::Image", "imageType": "Tiled", "fillMethod": 9, "sprite": 7 },
        { "type": "eng::Text", "alignment": "Middle" } ] } ] })";
    EXPECT_FALSE(engine.Scenes().LoadFromText(bad, "bad.json"));
    const auto& errors = engine.Scenes().LastErrors();
    // The exact count shows that loading goes on after the first bad value and that no error is
    // reported twice.
    ASSERT_EQ(errors.size(), 4u);
    // Each text is matched as a fragment, so whatever surrounds it in the message, and the order
    // of the errors, may change freely.
    for (const char* want :
         {"eng::Image.imageType: expected one of Simple, Filled, Sliced", "eng::Image.fillMethod: expected",
          "eng::Image.sprite: expected a picture", "eng::Text.alignment: expected"}) {
        bool found = false;
        for (const auto& e : errors) found = found || e.find(want) != std::string::npos;
        EXPECT_TRUE(found) << want;
    }
}

// A picture file that is not there costs only that picture: the scene loads, the image draws its
// colour, and the log names the file and where it was asked for.
TEST_F(UiSceneDataTest, AMissingPictureIsNamedAndTheSceneStillLoads) {
    const char* scene = R"({ "name": "Missing", "objects": [ { "name": "Canvas",
        "components": [ { "type": "eng::Canvas" } ],
        "children": [ { "name": "I", "components": [ { "type": "eng::UiRect" },
            { "type": "eng::Image", "color": [1, 0, 0, 1], "sprite": { "asset": "ui/missing.png" } } ] } ] } ] })";
    // The capture has to exist before the load, since the warning is written while the scene is
    // being read.
    eng::LogCapture log;
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "missing.json"));
    bool named = false;
    // One single line must meet all four conditions; the same facts scattered over several
    // warnings would not count.
    for (const auto& line : log.Lines())
        named = named || (line.level == eng::LogLevel::Warning &&
                          line.text.find("missing.json") != std::string::npos &&
                          line.text.find("/Canvas/I") != std::string::npos &&
                          line.text.find("ui/missing.png") != std::string::npos);
    EXPECT_TRUE(named) << "a warning names the file, the object and the picture";
    auto* image = eng::GameObject::Find("I")->GetComponent<eng::Image>();
    ASSERT_NE(image, nullptr);
    // The sprite stays null, while the colour from the same component is still applied.
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(image->color, eng::Color(1, 0, 0, 1));
}

// A subsystem that brings a canvas up while the engine runs its subsystems.
class Spawner : public eng::Subsystem {
public:
    bool spawned = false;
    void Animate(float) override {
        // Animate runs again on later steps; without this guard a second canvas and image would
        // appear and the quad count would no longer be 1.
        if (spawned) return;
        spawned = true;
        auto& o = eng::CreateObject("Late");
        o.AddComponent<eng::Canvas>();
        UiTest::MakeImage(o, "LateImage", {0, 0, 10, 10});
    }
};

TEST_F(UiSceneDataTest, ACanvasCreatedWhileSubsystemsRunIsDrawn) {
    // Asking for the subsystem is enough to have the engine run it from the next step on.
    engine.GetSubsystem<Spawner>();
    // Animate creates the canvas during this step; the next step then gives the interface system a
    // full pass with the canvas in place.
    Step();
    ASSERT_NE(engine.FindSubsystem<eng::UiSystem>(), nullptr);
    Step();
    // The one quad is LateImage; the canvas itself adds none.
    EXPECT_EQ(Ui().LastDrawn().Quads().size(), 1u);
}

}  // namespace
}  // namespace uitest
