#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// A target meant to move about for practice; it does not move yet.
class MovingTarget : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<MovingTarget>& d);

    float m_MovingSpeed = 0;

    void MoveToPosition() {}
};
