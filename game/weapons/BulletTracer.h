#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// A tracer streak: flies along its forward axis from where it was placed and goes out after
// `m_MaxDistance`.
class BulletTracer : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<BulletTracer>& d);

    float m_Speed = 250;
    float m_MaxDistance = 150;

    void OnEnable() override;
    void OnUpdate() override;

private:
    float m_Travelled = 0;
};

}  // namespace Tavrin
