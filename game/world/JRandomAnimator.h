#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Half of the props that carry it come alive: the animator on the object is switched on by a coin toss.
class JRandomAnimator : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<JRandomAnimator>& d);

    void OnCreate() override;
};
