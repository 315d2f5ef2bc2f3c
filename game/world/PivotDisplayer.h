#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// An authoring marker for a pivot; it does nothing in the running game, its fields only load.
class PivotDisplayer : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<PivotDisplayer>& d);

    eng::Color m_Color{1, 0, 0, 1};
    float m_Radius = 0.06f;
    bool m_AlwaysDraw = true;
};
