#pragma once
#include "engine/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;
class GameObject;

// Fades and gates a whole subtree: alpha multiplies, interactable and blocksRaycasts must hold in
// every group above (up to one that ignores its parents).
class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& d);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on `o` and above add up to.
    static State Effective(const GameObject& o);
    // One object's groups applied on top of its parent's state.
    static State Apply(const GameObject& o, State parent);
};

}  // namespace eng
