/*
 * Narrows the shared horizontal-or-vertical layout group to the vertical case by overriding
 * Vertical().
 */
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>& d);

protected:
    bool Vertical() const override { return true; }
};

}  // namespace eng
