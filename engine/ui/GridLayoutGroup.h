#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayoutGroup>& d);

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(const Rect& self) override;
};

}  // namespace eng
