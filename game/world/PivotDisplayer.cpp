/*
 * Makes the marker's colour, radius and always-draw flag loadable by name and registers the type
 * under "PivotDisplayer".
 */
#include "game/world/PivotDisplayer.h"

#include "engine/core/TypeRegistry.h"

void PivotDisplayer::Describe(eng::TypeBuilder<PivotDisplayer>& d) {
    d.Field("m_Color", &PivotDisplayer::m_Color);
    d.Field("m_Radius", &PivotDisplayer::m_Radius);
    d.Field("m_AlwaysDraw", &PivotDisplayer::m_AlwaysDraw);
}

ENG_REGISTER_TYPE(PivotDisplayer, "PivotDisplayer");
