#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class Sprite;
class Text;
class UiRect;
}  // namespace eng

// Builds the ad screens' pieces in code: they have no authored layout, only a few rects over the
// whole screen of a 1280x720 reference canvas.
class AdCanvasBuilder {
public:
    // A root canvas drawn over the game's interface.
    static eng::Canvas& MakeCanvas(eng::GameObject& object, int sortingOrder);
    static eng::UiRect& Rect(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                             eng::Vector2 anchorMax, eng::Vector2 size = {0, 0},
                             eng::Vector2 position = {0, 0});
    static eng::Image& Fill(eng::GameObject& parent, const std::string& name, eng::Color color);
    static eng::Image& Picture(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                               eng::Vector2 anchorMax, std::shared_ptr<eng::Sprite> sprite);
    static eng::Text& Label(eng::GameObject& parent, const std::string& name, eng::Vector2 anchorMin,
                            eng::Vector2 anchorMax, const std::string& text, float size);
    // A plate with a label that calls `onClick`.
    static eng::Button& ButtonAt(eng::GameObject& parent, const std::string& name, eng::Vector2 anchor,
                                 eng::Vector2 size, const std::string& label, std::function<void()> onClick);
};
