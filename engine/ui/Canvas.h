#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

template <class T>
class TypeBuilder;

// A screen-space overlay: everything under it is laid out in canvas units and drawn over the 3D
// view. Scaled from a reference resolution (matching width, height or in between) or by a constant
// factor. Disabling the component hides the canvas and stops it catching pointers. Higher
// sortingOrder draws on top; a canvas nested in another one is part of its parent's drawing.
class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& d);

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1;            // constant pixel size
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(Vector2 screen) const;
    // The whole screen in canvas units, origin bottom-left.
    UiGeometry RootGeometry(Vector2 screen) const;
    // No canvas above it.
    bool IsRootCanvas() const;

    void OnAfterLoad() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
