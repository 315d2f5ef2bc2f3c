/*
 * Turns an image's settings into textured quads. Populate passes the rect to Pieces, which fits
 * the picture with PictureRect, picks the sliced, whole or partly filled form and gives corners
 * and uvs in the rect's own frame; Populate then moves the corners to the screen. Outside the
 * sliced form, positions and uvs are cut by the same fractions, so a partial fill crops the
 * picture instead of squeezing it. Populate is const but overwrites m_Drawn, so one image must not
 * be populated from two threads at once.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/LenientSprite.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

Vector2 Lerp2(const eng::Rect& r, Vector2 t) {
    return {r.x + r.width * t.x, r.y + r.height * t.y};
}

Image::Piece MakePiece(const eng::Rect& rect, const eng::Rect& uv, const Vector2 (&t)[4]) {
    Image::Piece p;
    for (int i = 0; i < 4; ++i) {
        p.corners[i] = Lerp2(rect, t[i]);
        p.uvs[i] = Lerp2(uv, t[i]);
    }
    return p;
}

// Where a ray from the centre at `degrees` leaves the square [-1, 1]².
Vector2 SquareEdge(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger component puts the point on the square's side: 45 degrees gives
    // (0.71, 0.71), which becomes (1, 1).
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

// The nine pieces of a sliced picture in `rect`: borders (canvas units) and their uv widths.
void SlicedPieces(const eng::Rect& rect, const eng::Rect& uv, Vector4 px, Vector2 spritePx,
                  float unitsPerPixel, std::vector<Image::Piece>& out) {
    // x and z are the left and right borders, y and w the bottom and top ones.
    Vector4 b = px * unitsPerPixel;
    // Borders wider than the rect shrink together so the corners meet without overlapping.
    const float sx = b.x + b.z > rect.width && b.x + b.z > 0 ? rect.width / (b.x + b.z) : 1.0f;
    // Borders of 30 and 30 in a height of 40 scale by 40 / 60 to 20 each.
    const float sy = b.y + b.w > rect.height && b.y + b.w > 0 ? rect.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    // The uv cuts use the unscaled pixel borders, so shrunken borders still show their whole part
    // of the sprite.
    const float us[4] = {uv.x, uv.x + uv.width * px.x / spritePx.x, uv.x + uv.width * (1 - px.z / spritePx.x),
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * px.y / spritePx.y,
                         uv.y + uv.height * (1 - px.w / spritePx.y), uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Zero borders, or borders that use up the rect, leave cells with no area.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Image::Piece p;
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            for (int k = 0; k < 4; ++k) {
                p.corners[k] = {xs[ci[k]], ys[cj[k]]};
                p.uvs[k] = {us[ci[k]], vs[cj[k]]};
            }
            out.push_back(p);
        }
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& d) {
    d.Inherit<Graphic>();
    d.Property<LenientSprite>(
        "sprite", [](const Image& i) { return LenientSprite{i.sprite}; },
        [](Image& i, LenientSprite v) { i.sprite = std::move(v.sprite); });
    d.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    d.Field("imageType", &Image::type);  // "type" names the component in scene files
    d.Field("fillMethod", &Image::fillMethod);
    d.Field("fillOrigin", &Image::fillOrigin);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("fillClockwise", &Image::fillClockwise);
    d.Field("preserveAspect", &Image::preserveAspect);
}
ENG_REGISTER_TYPE(Image, "eng::Image");

eng::Rect Image::PictureRect(const eng::Rect& local) const {
    // The ratios need positive sizes on both sides, so anything else keeps the full rect.
    if (!preserveAspect || !sprite || sprite->Size().x <= 0 || sprite->Size().y <= 0 || local.width <= 0 ||
        local.height <= 0)
        return local;
    const float spriteRatio = sprite->Size().x / sprite->Size().y;
    const float rectRatio = local.width / local.height;
    const UiRect* r = GetRect();
    const Vector2 pivot = r ? r->pivot : Vector2(0.5f);
    eng::Rect out = local;
    // A 200 x 100 sprite in a 100 x 100 rect has ratio 2 against 1: the height becomes 50, and a
    // pivot of 0.5 puts half of the spare 50 below it.
    if (spriteRatio > rectRatio) {
        out.height = local.width / spriteRatio;
        out.y += (local.height - out.height) * pivot.y;
    } else {
        out.width = local.height * spriteRatio;
        out.x += (local.width - out.width) * pivot.x;
    }
    return out;
}

std::vector<Image::Piece> Image::Pieces(const eng::Rect& local) const {
    std::vector<Piece> out;
    Pieces(local, out);
    return out;
}

void Image::Pieces(const eng::Rect& local, std::vector<Piece>& out) const {
    out.clear();
    const eng::Rect rect = PictureRect(local);
    const eng::Rect uv = sprite ? sprite->UvRect() : eng::Rect{0, 0, 1, 1};
    // A NaN or infinite amount counts as 0 before it can reach the geometry.
    const float fill = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
    if (type == ImageType::Sliced) {
        eng::Rect r = rect;
        // The rect is narrowed before slicing, so the middle gives way first and the borders
        // shrink only once they no longer fit. With width 100, fill 0.25 and origin 1, x moves by
        // 75 and the width becomes 25. A radial method leaves the sliced rect whole.
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) r.x += r.width * (1 - fill);
            r.width *= fill;
        } else if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1) r.y += r.height * (1 - fill);
            r.height *= fill;
        }
        const Vector4 border = sprite ? sprite->Border() : Vector4(0);
        const Vector2 size = sprite ? sprite->Size() : Vector2(0);
        if (r.width <= 0 || r.height <= 0) return;
        // Slicing divides by the sprite size and the multiplier, so without usable values the
        // picture is one stretched quad. The negated comparison also catches NaN.
        if (border == Vector4(0) || size.x <= 0 || size.y <= 0 || !(pixelsPerUnitMultiplier > 0)) {
            out.push_back(MakePiece(r, uv, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
            return;
        }
        SlicedPieces(r, uv, border, size, 1.0f / pixelsPerUnitMultiplier, out);
        return;
    }
    if (type == ImageType::Simple || fill >= 1.0f) {
        out.push_back(MakePiece(rect, uv, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        return;
    }
    if (fill <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Fill 0.3 covers 0 to 0.3 from origin 0, and 0.7 to 1 from origin 1.
            const float a = fillOrigin == 1 ? 1 - fill : 0, b = fillOrigin == 1 ? 1 : fill;
            out.push_back(MakePiece(rect, uv, {{a, 0}, {b, 0}, {b, 1}, {a, 1}}));
            break;
        }
        case FillMethod::Vertical: {
            const float a = fillOrigin == 1 ? 1 - fill : 0, b = fillOrigin == 1 ? 1 : fill;
            out.push_back(MakePiece(rect, uv, {{0, a}, {1, a}, {1, b}, {0, b}}));
            break;
        }
        case FillMethod::Radial360: {
            // A pie around the centre, measured in the rect's own proportions so that a quarter
            // always covers one quadrant whatever the aspect.
            static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)];
            const float sweep = fill * 360.0f * (fillClockwise ? -1.0f : 1.0f);
            const float end = start + sweep;
            // The start, the square's corners passed (four at most), the end.
            float angles[6];
            size_t count = 0;
            angles[count++] = start;
            if (sweep > 0) {
                // Corners lie at 45 degrees plus multiples of 90, and the first one strictly past
                // the start is wanted: a start of 90 gives 135. Stopping at 5 entries leaves room
                // for the end angle.
                for (float c = 45 + 90 * (std::floor((start - 45) / 90) + 1); c < end && count < 5; c += 90)
                    angles[count++] = c;
            } else {
                // Going clockwise from -90, the first corner is -135; a fill of 0.5 ends at -270,
                // so -225 is passed too and three triangles result.
                for (float c = 45 + 90 * (std::ceil((start - 45) / 90) - 1); c > end && count < 5; c -= 90)
                    angles[count++] = c;
            }
            angles[count++] = end;
            auto toUnit = [](Vector2 n) { return (n + Vector2(1)) * 0.5f; };
            const Vector2 centre = toUnit({0, 0});
            for (size_t i = 0; i + 1 < count; ++i) {
                Vector2 a = toUnit(SquareEdge(angles[i])), b = toUnit(SquareEdge(angles[i + 1]));
                if (sweep < 0) std::swap(a, b);  // keep corners counter-clockwise
                out.push_back(MakePiece(rect, uv, {centre, a, b, b}));
            }
            break;
        }
    }
}

void Image::SetNativeSize() {
    UiRect* r = GetRect();
    if (!r || !sprite) return;
    // Joining the anchors drops any stretching with the parent, so sizeDelta alone sets the size.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = sprite->Size();
}

void Image::Populate(DrawList2D& out, const UiGeometry& geometry, float alpha) const {
    Color c = DrawColor();
    c.a *= alpha;
    if (c.a <= 0) return;
    const TextureHandle tex = sprite ? sprite->Handle() : TextureHandle();
    Pieces(geometry.local, m_Drawn);
    for (const Piece& p : m_Drawn) {
        DrawQuad2D q;
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = geometry.toScreen.Apply(p.corners[i]);
            q.uvs[i] = p.uvs[i];
        }
        q.color = c;
        q.texture = tex;
        out.Add(std::move(q));
    }
}

Vector2 Image::PreferredSize(float) const {
    return sprite ? sprite->Size() : Vector2(-1, -1);
}

}  // namespace eng
