/*
 * Collects quads for the overlay, each carrying its own copy of the clip in force when it was
 * added. AddRect() and AddQuad() both end in Add(), the one place where the clip is applied. The
 * stack holds rects already intersected with their parents, so its top alone is the full clip.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void DrawList2D::AddRect(const Rect& rect, Color color, TextureHandle texture, const Rect& uv) {
    DrawQuad2D q;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    q.uvs[0] = {u0, v0};
    q.uvs[1] = {u1, v0};
    q.uvs[2] = {u1, v1};
    q.uvs[3] = {u0, v1};
    q.color = color;
    q.texture = std::move(texture);
    Add(std::move(q));
}

void DrawList2D::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color,
                         TextureHandle texture) {
    DrawQuad2D q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = corners[i];
        q.uvs[i] = uvs[i];
    }
    q.color = color;
    q.texture = std::move(texture);
    Add(std::move(q));
}

void DrawList2D::Add(DrawQuad2D quad) {
    if (!m_Clips.empty()) {
        quad.clipped = true;
        quad.clip = m_Clips.back();
    }
    m_Quads.push_back(std::move(quad));
}

void DrawList2D::PushClip(const Rect& rect) {
    Rect r = rect;
    if (!m_Clips.empty()) {
        const Rect& o = m_Clips.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.width, o.x + o.width),
                    y1 = std::min(r.y + r.height, o.y + o.height);
        // Inside a clip spanning x 0 to 100, pushing x 80 with width 50 leaves 80 to 100. Rects
        // that do not overlap give size 0, never a negative one.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_Clips.push_back(r);
}

void DrawList2D::PopClip() {
    if (m_Clips.empty()) {
        Log::Warning("DrawList2D: PopClip without a matching PushClip");
        return;
    }
    m_Clips.pop_back();
}

// Dropping the clips too keeps an unmatched PushClip() from reaching the next frame's quads.
void DrawList2D::Clear() {
    m_Quads.clear();
    m_Clips.clear();
}

}  // namespace eng
