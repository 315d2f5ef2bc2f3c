#pragma once
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Where north lies in the level, for the compass.
class WorldManager : public Tavrin::Singleton<WorldManager> {
public:
    static void Describe(eng::TypeBuilder<WorldManager>& d);

    float m_NorthAngleDirection = 0;  // degrees about the vertical axis from the world's forward

    eng::Vector3 NorthDirection() const;
};
