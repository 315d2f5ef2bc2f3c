#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/LivingEntityComponent.h"
#include "game/core/SoundPlayer.h"

namespace eng {
class Animator;
class AudioSource;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The death of a living entity other than the player: it falls silent and still, and is removed
// after a while.
class EntityDeathHandler : public LivingEntityComponent {
public:
    static void Describe(eng::TypeBuilder<EntityDeathHandler>& d);

    eng::Ref<eng::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    std::vector<eng::Ref<eng::GameObject>> m_ObjectsToDisable;
    std::vector<eng::Ref<eng::Component>> m_BehavioursToDisable;
    std::vector<eng::Ref<eng::Collider>> m_CollidersToDisable;
    bool m_EnableDeathAnim = false;
    eng::Ref<eng::Animator> m_Animator;
    float m_DestroyTimer = 0;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnHealthChanged(float health);
    bool m_Listening = false;
};

}  // namespace Tavrin
