/*
 * Puts together the pieces of an ad screen as objects with components, created under a parent the
 * caller supplies. Rect makes the child object and its placement; Fill, Picture and Label each add
 * one visible component to such a child, and ButtonAt combines a plate, a click handler and a
 * Label. The class keeps no state: each call returns a reference to the component it added, which
 * the caller can adjust further.
 */
#include "game/ads/AdCanvasBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

// Sizes given to the other helpers are in units of the 1280x720 reference, which the canvas scales
// to the real screen.
eng::Canvas& AdCanvasBuilder::MakeCanvas(eng::GameObject& object, int sortingOrder) {
    auto& c = object.AddComponent<eng::Canvas>();
    c.scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1280, 720};
    c.sortingOrder = sortingOrder;
    return c;
}

// The size is added to the span between the anchors. Anchors {0,0} and {1,1} with size {0,0} cover
// the parent exactly, while two equal anchors make the size the full width and height.
eng::UiRect& AdCanvasBuilder::Rect(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                                   eng::Vector2 anchorMax, eng::Vector2 size, eng::Vector2 position) {
    auto& o = eng::CreateObject(name, &parent);
    auto& r = o.AddComponent<eng::UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
}

eng::Image& AdCanvasBuilder::Fill(eng::GameObject& parent, const std::string& name, eng::Color color) {
    auto& img = Rect(parent, name, {0, 0}, {1, 1}).gameObject().AddComponent<eng::Image>();
    img.color = color;
    return img;
}

eng::Image& AdCanvasBuilder::Picture(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                                     eng::Vector2 anchorMax, std::shared_ptr<eng::Sprite> sprite) {
    auto& img = Rect(parent, name, anchorMin, anchorMax).gameObject().AddComponent<eng::Image>();
    img.sprite = std::move(sprite);
    // Keeps the sprite's proportions, so it may leave part of the anchored area empty.
    img.preserveAspect = true;
    return img;
}

eng::Text& AdCanvasBuilder::Label(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                                  eng::Vector2 anchorMax, const std::string& text, float size) {
    auto& t = Rect(parent, name, anchorMin, anchorMax).gameObject().AddComponent<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = eng::TextAnchor::MiddleCenter;
    // The text must not catch the pointer, or a label lying over a button would take the click
    // meant for the plate.
    t.raycastTarget = false;
    return t;
}

eng::Button& AdCanvasBuilder::ButtonAt(eng::GameObject& parent, const std::string& name, eng::Vector2 anchor,
                                       eng::Vector2 size, const std::string& label,
                                       std::function<void()> onClick) {
    // The same anchor twice gives a point, so the rect is exactly `size`, centred there.
    auto& r = Rect(parent, name, anchor, anchor, size);
    auto& plate = r.gameObject().AddComponent<eng::Image>();
    plate.sprite = eng::Sprite::LoadAsset("images/ui/button.png");
    plate.type = eng::ImageType::Sliced;
    auto& b = r.gameObject().AddComponent<eng::Button>();
    b.onClick.AddListener(std::move(onClick));
    auto& t = Label(r.gameObject(), "Label", {0, 0}, {1, 1}, label, 24);
    t.color = eng::Color(0.93f, 0.86f, 0.7f, 1);
    return b;
}
