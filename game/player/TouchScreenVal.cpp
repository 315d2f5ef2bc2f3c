/*
 * Turns raw touches into a drag inside one screen rectangle. Refresh() lets go of a lifted finger
 * and places the rectangle again, after which OnDragDirectionMultiTouch() lets a new finger take
 * hold or reports how far the holding one has moved. tempFingerId carries the holder from frame to
 * frame, and controllerPositionTemp the point the drag is measured from. Refreshing before
 * dragging keeps a finger lifted in this frame from adding a last step.
 */
#include "game/player/TouchScreenVal.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"

namespace Tavrin {

void TouchScreenVal::Describe(eng::TypeBuilder<TouchScreenVal>& d) {
    d.Field("Position", &TouchScreenVal::Position);
    d.Field("ButtonArea", &TouchScreenVal::ButtonArea);
    d.Field("AreaTouch", &TouchScreenVal::AreaTouch);
    d.Field("controllerPositionTemp", &TouchScreenVal::controllerPositionTemp);
    d.Field("controllerPositionNext", &TouchScreenVal::controllerPositionNext);
    d.Field("ImgBG", &TouchScreenVal::ImgBG);
    d.Field("ImgButton", &TouchScreenVal::ImgButton);
    d.Field("valx", &TouchScreenVal::valx);
    d.Field("valy", &TouchScreenVal::valy);
    d.Field("currentTouchId", &TouchScreenVal::currentTouchId);
    d.Field("previousTouchId", &TouchScreenVal::previousTouchId);
    d.Field("tempFingerId", &TouchScreenVal::tempFingerId);
    d.Field("IsPressed", &TouchScreenVal::IsPressed);
    d.Field("buttonPosition", &TouchScreenVal::buttonPosition);
    d.Field("buttonPositionInitial", &TouchScreenVal::buttonPositionInitial);
}

void TouchScreenVal::Initial() {
    const int screenW = eng::Screen::Width(), screenH = eng::Screen::Height();
    const auto W = static_cast<float>(screenW), H = static_cast<float>(screenH);
    // Whole-number halves of the screen.
    const auto halfW = static_cast<float>(screenW / 2), halfH = static_cast<float>(screenH / 2);
    const float x = ButtonArea.x, y = ButtonArea.y, w = ButtonArea.width, h = ButtonArea.height;
    switch (Position) {
        case TouchPosition::Top:
            // Centring takes off half the area's width: with x 0 and w 200 on a screen 1920 wide,
            // the left edge is 960 - 100 = 860.
            AreaTouch = {x + halfW - w / 2, y, w, h};
            break;
        case TouchPosition::Middle:
            AreaTouch = {x + halfW - w / 2, y + halfH - h / 2, w, h};
            break;
        case TouchPosition::Bottom:
            AreaTouch = {x + halfW - w / 2, H - h + y, w, h};
            break;
        case TouchPosition::TopLeft:
            AreaTouch = {x, y, w, h};
            break;
        case TouchPosition::TopRight:
            AreaTouch = {W - w + x, y, w, h};
            break;
        case TouchPosition::MiddleLeft:
            AreaTouch = {x, y + halfH - h / 2, W, H};
            break;
        case TouchPosition::MiddleRight:
            AreaTouch = {W - w + x, y + halfH - h / 2, w, h};
            break;
        case TouchPosition::BottomLeft:
            AreaTouch = {x, H - h + y, w, h};
            break;
        case TouchPosition::MyPoint1:
            // This anchor works in fractions of the screen: valx 0.5 on a width of 1920 puts the
            // left edge at 960, and w 0.25 makes the area 480 wide. ButtonArea's x and y play no
            // part.
            AreaTouch = {valx * W, valy * H, w * W, h * W};
            break;
        case TouchPosition::MyPoint2:
        case TouchPosition::MyPoint3:
            // AreaTouch keeps whatever it already holds; the centre below is still taken from it.
            break;
        case TouchPosition::BottomRight:
            AreaTouch = {W - w + x, H - h + y, w, h};
            break;
    }
    buttonPositionInitial = {AreaTouch.x + AreaTouch.width / 2, AreaTouch.y + AreaTouch.height / 2};
}

void TouchScreenVal::Refresh() {
    for (const eng::Touch& touch : eng::Input::Touches()) {
        if (touch.phase != eng::TouchPhase::Ended && touch.phase != eng::TouchPhase::Canceled) continue;
        IsPressed = false;
        // The lifted finger's number may come back for another finger, which must not continue
        // this drag from where it stopped.
        if (touch.fingerId == tempFingerId) tempFingerId = -1;
    }
    Initial();
}

void TouchScreenVal::Draw() {
    Refresh();
}

bool TouchScreenVal::Contains(eng::Vector2 screenPoint) const {
    // Touches count y from the bottom and AreaTouch from the top: on a height of 1080, a touch at
    // 1000 becomes 80.
    const float y = static_cast<float>(eng::Screen::Height()) - screenPoint.y;
    return AreaTouch.x <= screenPoint.x && screenPoint.x <= AreaTouch.x + AreaTouch.width &&
           AreaTouch.y <= y && y <= AreaTouch.y + AreaTouch.height;
}

eng::Vector2 TouchScreenVal::OnDragDirectionMultiTouch(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    eng::Vector2 result(0);
    const auto H = static_cast<float>(eng::Screen::Height());
    for (const eng::Touch& touch : eng::Input::Touches()) {
        // A finger that slides out of the area adds nothing while outside, but keeps its hold and
        // goes on once it is back in.
        if (!Contains(touch.position)) continue;
        const eng::Vector2 g(touch.position.x, H - touch.position.y);
        if (touch.phase == eng::TouchPhase::Began) {
            // A second finger cannot take over while the area is held.
            if (IsPressed) continue;
            tempFingerId = touch.fingerId;
            controllerPositionTemp = controllerPositionNext = buttonPosition = g;
            IsPressed = true;
            eng::Log::Info("{}", touch.position.x);
        } else if (touch.fingerId == tempFingerId) {
            controllerPositionNext = g;
            result = controllerPositionNext - controllerPositionTemp;
            // Moving the anchor halfway smooths the step: a finger that jumps from 100 to 140
            // gives 40 and moves the anchor to 120; lying still, it then gives 20, then 10.
            if (fixdrag) controllerPositionTemp += (controllerPositionNext - controllerPositionTemp) * 0.5f;
            IsPressed = true;
            buttonPosition = controllerPositionNext;
        }
    }
    return result;
}

}  // namespace Tavrin
