#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DecalSystem.h"

namespace eng {

// A mark authored in a scene: when the object starts, the surface along its forward (within
// `reach` metres) gets a decal, as if a shot had hit it there. Nothing in reach: one warning.
class DecalMark : public Component {
public:
    static void Describe(TypeBuilder<DecalMark>& d);

    DecalKind kind = DecalKind::Blood;
    float size = 0.4f;   // metres across
    float reach = 1.0f;  // metres along the forward

    void OnStart() override;
    bool Placed() const { return m_Placed; }

private:
    bool m_Placed = false;
};

}  // namespace eng
