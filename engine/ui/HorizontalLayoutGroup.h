/*
 * Lays children out in a row by telling the shared Arrange that its main axis is horizontal.
 */
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& d);

protected:
    bool Vertical() const override { return false; }
};

}  // namespace eng
