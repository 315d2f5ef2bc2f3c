#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// Switches its listed objects off when it starts (authored visible so that they can be placed).
class DisableAtStart : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DisableAtStart>& d);

    std::vector<eng::Ref<eng::GameObject>> m_Objects;

    void OnStart() override;
};
