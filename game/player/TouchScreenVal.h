#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/player/TouchPosition.h"

namespace eng {
class Texture;
}

namespace Tavrin {

// An invisible touch area of the screen that one finger at a time can drag in (the look pad).
// Positions are pixels in interface coordinates: origin at the top left, y growing downwards.
class TouchScreenVal {
public:
    static void Describe(eng::TypeBuilder<TouchScreenVal>& d);

    TouchPosition Position = TouchPosition::TopLeft;
    eng::Rect ButtonArea;
    eng::Rect AreaTouch;
    eng::Vector2 controllerPositionTemp{0};
    eng::Vector2 controllerPositionNext{0};
    std::shared_ptr<eng::Texture> ImgBG;
    std::shared_ptr<eng::Texture> ImgButton;
    float valx = 0;
    float valy = 0;
    std::int32_t currentTouchId = 0;
    std::int32_t previousTouchId = 0;
    // No finger owns the drag at first.
    std::int32_t tempFingerId = -1;
    bool IsPressed = false;
    eng::Vector2 buttonPosition{0};
    eng::Vector2 buttonPositionInitial{0};

    // Places AreaTouch on the current screen from the anchor and ButtonArea.
    void Initial();
    // Lets go when any finger is lifted, then follows the screen size.
    void Refresh();
    // This frame's drag of the finger that holds the area: with `fixdrag` a smoothed per-frame step
    // (half of what is left each frame), otherwise the offset from where the finger came down.
    eng::Vector2 OnDragDirectionMultiTouch(bool fixdrag);
    // Nothing is drawn; keeps the area up to date.
    void Draw();

    // Whether a touch at `screenPoint` (pixels, origin at the bottom left) is inside the area.
    bool Contains(eng::Vector2 screenPoint) const;
};

}  // namespace Tavrin
