#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEnums.h"

namespace eng {

// A picture (or a plain colour without one) filling its rect; the filled type shows part of it:
// horizontally or vertically from one edge, or a pie from one side (radial). The sliced type keeps
// the sprite's borders as drawn and stretches the edges and the middle (nine-slice); a horizontal or
// vertical fill narrows the sliced rect from its origin side, so a bar keeps its rounded ends.
class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& d);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1, clamped when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;

    // One drawn piece in the rect's own frame; a triangle repeats its last corner.
    struct Piece {
        Vector2 corners[4];
        Vector2 uvs[4];
    };
    // What this image draws inside `local` (its rect in its own frame).
    std::vector<Piece> Pieces(const eng::Rect& local) const;
    // The same into `out` (emptied first), which keeps its capacity.
    void Pieces(const eng::Rect& local, std::vector<Piece>& out) const;
    // Canvas units per sprite pixel of the sliced borders.
    float pixelsPerUnitMultiplier = 1;
    // The rect the picture occupies (the whole rect, or its aspect-kept part).
    eng::Rect PictureRect(const eng::Rect& local) const;
    // Size the rect to the sprite's pixels.
    void SetNativeSize();

    void Populate(DrawList2D& out, const UiGeometry& geometry, float alpha) const override;
    Vector2 PreferredSize(float availableWidth) const override;

private:
    mutable std::vector<Piece> m_Drawn;  // kept between frames for its capacity
};

}  // namespace eng
