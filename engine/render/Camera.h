#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/core/NamedEnum.h"

namespace eng {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<std::string_view, CameraClearFlags> names[] = {
        {"solidColor", CameraClearFlags::SolidColor},
        {"depthOnly", CameraClearFlags::DepthOnly},
        {"nothing", CameraClearFlags::Nothing}};
};

// A view into the scene. Cameras draw in order of `depth`; a later one with depthOnly draws over the
// earlier (the held item over the world).
class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& d);

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0, 0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // part of the window, in viewport units
    int cullingMask = -1;   // layers drawn
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height

    void OnEnable() override;
    void OnDisable() override;

    // The pixel rectangle on the window, and its width / height.
    Rect PixelRect() const;
    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // Viewport points run (0,0) bottom-left to (1,1) top-right; screen points are pixels from the
    // bottom-left. Rays start on the near plane; (0.5, 0.5) goes along the camera's forward.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 pixel) const;
    // x, y in pixels; z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();
};

}  // namespace eng
