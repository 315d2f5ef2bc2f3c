#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace eng

// The chest of drawers: three drawers that slide out and back in on each interaction, no item needed.
class ChestOfDrwers : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<ChestOfDrwers>& d);

    eng::Ref<eng::Animator> anim;
    bool door1Open = false, door2Open = false, door3Open = false;

    void OnStart() override;

    void CheckDoor1();
    void CheckDoor2();
    void CheckDoor3();

private:
    void Toggle(bool& open, const char* openTrigger, const char* closeTrigger);
};
