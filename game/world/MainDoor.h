#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The door to the hall: opens once three code digits are collected.
class MainDoor : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<MainDoor>& d);

    static constexpr int kDigitsNeeded = 3;

    void OpenDoor();
};
