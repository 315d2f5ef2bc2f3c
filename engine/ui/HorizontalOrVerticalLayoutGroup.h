#pragma once
#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in one row or column, in sibling order (a column runs top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& d);

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Arrange(const Rect& self) override;

protected:
    virtual bool Vertical() const = 0;

private:
    // Working space of Arrange, kept for its capacity.
    std::vector<Vector2> m_Size;
    std::vector<float> m_Slot, m_Flex;
};

}  // namespace eng
