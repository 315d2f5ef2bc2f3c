/*
 * Places children in equal cells by settling the column and row counts, measuring the block of
 * cells in use, aligning it inside the padding and then giving each child its cell. The counts
 * come from a fixed constraint or from how many cells fit along the start axis. Children are
 * resized to cellSize whatever their own size, and a block larger than the inner area is not
 * shrunk.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace eng {

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& d) {
    d.Inherit<LayoutGroup>();
    d.Field("cellSize", &GridLayoutGroup::cellSize);
    d.Field("spacing", &GridLayoutGroup::spacing);
    d.Field("startCorner", &GridLayoutGroup::startCorner);
    d.Field("startAxis", &GridLayoutGroup::startAxis);
    d.Field("constraint", &GridLayoutGroup::constraint);
    d.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
ENG_REGISTER_TYPE(GridLayoutGroup, "eng::GridLayoutGroup");

void GridLayoutGroup::Arrange(const Rect& self) {
    const std::vector<UiRect*>& children = LaidOutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const float innerW = std::max(0.0f, self.width - padding.left - padding.right);
    const float innerH = std::max(0.0f, self.height - padding.top - padding.bottom);
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    auto fitting = [](float room, float space, float step) {
        // A line of k cells has only k - 1 gaps, so one gap is added to the room before dividing:
        // room 320, gap 10 and step 110 give 330 / 110 = 3. The small extra keeps rounding from
        // losing a cell that just fits.
        return step > 0 ? std::max(1, static_cast<int>(std::floor((room + space + 0.001f) / step))) : 1;
    };
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int cols = 1, rows = 1;
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
        rows = ceilDiv(n, cols);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        cols = ceilDiv(n, rows);
    } else if (startAxis == GridAxis::Horizontal) {
        cols = fitting(innerW, spacing.x, stepX);
        rows = ceilDiv(n, cols);
    } else {
        rows = fitting(innerH, spacing.y, stepY);
        cols = ceilDiv(n, rows);
    }
    const bool horizontal = startAxis == GridAxis::Horizontal;
    const int perLine = horizontal ? cols : rows;
    // Only occupied cells count for alignment: 5 children, 4 fixed rows and a horizontal axis give
    // 2 columns, and only 3 rows are used.
    const int usedX = horizontal ? std::clamp(cols, 1, n) : std::clamp(cols, 1, ceilDiv(n, perLine));
    const int usedY = horizontal ? std::clamp(rows, 1, ceilDiv(n, perLine)) : std::clamp(rows, 1, n);
    const float needW = usedX * cellSize.x + (usedX - 1) * spacing.x;
    const float needH = usedY * cellSize.y + (usedY - 1) * spacing.y;
    const float startX = padding.left + (innerW - needW) * AnchorX(childAlignment);
    const float startY = padding.top + (innerH - needH) * (1.0f - AnchorY(childAlignment));
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x = horizontal ? i % perLine : i / perLine;
        int y = horizontal ? i / perLine : i % perLine;
        // Mirrors within the used cells, so with 3 used columns x 0 becomes 2.
        if (corner % 2 == 1) x = usedX - 1 - x;
        if (corner / 2 == 1) y = usedY - 1 - y;
        children[i]->SetInsetAndSizeFromParentEdge(UiRect::Edge::Left, startX + stepX * x, cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(UiRect::Edge::Top, startY + stepY * y, cellSize.y);
    }
}

}  // namespace eng
