#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Attempt.h"
#include "game/core/Message.h"
#include "game/core/Value.h"

namespace eng {
class AudioSource;
class Animator;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

struct HealthEventData;  // one change of health, with who and how (player vitals)
class Hitbox;            // a body part that takes hits (world)
class Inventory;         // the entity's items (items)

// Makes a scene object a living thing: the primitives of its health, grounding, motion, falls, death
// and respawn, and its voice, body animation and inventory.
class LivingEntity : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<LivingEntity>& d);

    LivingEntity() = default;
    // Primitives keep their values but no listeners; hit boxes are found again when the copy starts.
    LivingEntity(const LivingEntity& other);

    Value<float> Health{100};
    Attempt<HealthEventData> ChangeHealth;
    Value<bool> IsGrounded{true};
    Value<eng::Vector3> Velocity;
    Value<eng::Vector3> LookDirection;
    Message<float> FallImpact;
    Message<> Death;
    Message<> Respawn;

    // The hit boxes that were active under the entity when it started.
    std::vector<eng::Ref<Hitbox>> Hitboxes;

    eng::AudioSource* AudioSource() const { return m_AudioSource.get(); }
    eng::Animator* Animator() const { return m_Animator.get(); }
    Tavrin::Inventory* Inventory() const { return m_Inventory.get(); }

    void OnStart() override;

    eng::Ref<eng::AudioSource> m_AudioSource;
    eng::Ref<eng::Animator> m_Animator;
    eng::Ref<Tavrin::Inventory> m_Inventory;
};

}  // namespace Tavrin
