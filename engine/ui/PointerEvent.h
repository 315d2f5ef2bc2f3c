#pragma once
#include "engine/math/Math.h"

namespace eng {

class GameObject;

// What a pointer (the mouse or one finger) is doing, handed to the OnPointerXxx callbacks. The
// object pointers are valid for the duration of the call only.
struct PointerEvent {
    // Touches use their finger id; the mouse is kMousePointer.
    static constexpr int kMousePointer = -1;

    int pointerId = kMousePointer;
    Vector2 position{0};  // pixels, origin bottom-left
    Vector2 delta{0};     // since the previous frame
    Vector2 pressPosition{0};
    int button = 0;  // 0 primary, 1 secondary, 2 middle
    bool isTouch = false;
    bool dragging = false;
    GameObject* under = nullptr;    // topmost raycast target under the pointer now
    GameObject* pressed = nullptr;  // object that took the press
    GameObject* dragged = nullptr;  // object that receives the drag
};

}  // namespace eng
