#pragma once
#include "engine/core/Component.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Creates its object, as a child at its own place, a set time after it starts.
class ObjectInstantiateWithTime : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<ObjectInstantiateWithTime>& d);

    Tavrin::ObjectTemplate objectToInstantiate;
    float timeToInstantiate = 0;

    void OnStart() override;

private:
    void Create();
};
