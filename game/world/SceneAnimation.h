#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace eng

// The intro's scripted attack: a timeline event calls KillPlayer, which sets the butcher on.
class SceneAnimation : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SceneAnimation>& d);

    eng::Ref<eng::Animator> butcher;

    void KillPlayer();
};
