#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// A camera that trails its target at the offset it started with, easing towards it and looking at it.
class cameraFollow : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<cameraFollow>& d);

    eng::Ref<eng::GameObject> TargetOB;
    float SmootFactor = 1;
    float offSet = 0.01f;
    eng::Vector3 Z{0};

    void OnStart() override;
    void OnLateUpdate() override;
};
