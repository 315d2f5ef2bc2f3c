#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The gold chest: opens without a key.
class ChestBoxNormal : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<ChestBoxNormal>& d);

    void OpenChest();
};
