#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Texture;
// Opaque handle to a texture the overlay can sample; empty means plain colour. Holding it keeps the
// texture (and its GPU copy) alive.
using TextureHandle = std::shared_ptr<const Texture>;

// One screen-space quad of the overlay. Corners are in pixels with the origin at the bottom-left of
// the window, counter-clockwise from bottom-left; two equal corners make a triangle (radial fills).
struct DrawQuad2D {
    Vector2 corners[4];
    Vector2 uvs[4];  // (0,0) is the bottom-left of the texture image
    Color color = Color::White();
    TextureHandle texture;
    bool clipped = false;
    Rect clip;  // pixels, same origin; only when `clipped`
};

// The interface's per-frame list of quads, drawn after the 3D scene in submission order, alpha
// blended, without depth. The render system owns one (RenderSystem::Overlay()), draws it at the end of its
// Render() and clears it; fill it before then in the same frame (OnLateUpdate, OnImmediateGui, or a
// subsystem whose Order() is below RenderSystem::kOrder).
class DrawList2D {
public:
    // Axis-aligned rectangle, optional texture over `uv` (x, y, width, height in texture units).
    void AddRect(const Rect& rect, Color color, TextureHandle texture = {}, const Rect& uv = {0, 0, 1, 1});
    // Any four corners (rotated rects, fill shapes).
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color,
                 TextureHandle texture = {});
    void Add(DrawQuad2D quad);

    // Clip rects nest by intersection; quads take the clip current when added.
    void PushClip(const Rect& rect);
    void PopClip();
    bool HasClip() const { return !m_Clips.empty(); }
    const Rect& CurrentClip() const { return m_Clips.back(); }

    void Clear();
    const std::vector<DrawQuad2D>& Quads() const { return m_Quads; }
    bool Empty() const { return m_Quads.empty(); }

    // Window size in pixels for the frame being built (the renderer keeps it current; 1280x720
    // headless unless a test sets it).
    Vector2 ScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(Vector2 size) { m_ScreenSize = size; }

private:
    std::vector<DrawQuad2D> m_Quads;
    std::vector<Rect> m_Clips;
    Vector2 m_ScreenSize{1280, 720};
};

}  // namespace eng
