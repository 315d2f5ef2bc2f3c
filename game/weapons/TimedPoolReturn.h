#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// On a pooled effect (a flash, a tracer, a casing): goes back to its pool `m_Lifetime` seconds after
// it was handed out, without the pooling manager's timed queue, so handing one out allocates nothing.
class TimedPoolReturn : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<TimedPoolReturn>& d);

    float m_Lifetime = 1;

    void OnEnable() override;
    void OnUpdate() override;

private:
    float m_ReturnTime = 0;
};

}  // namespace Tavrin
