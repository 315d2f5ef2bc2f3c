#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace eng

// A volume that plays its sound once when the player first walks into it, then switches itself off.
class TriggerSound : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<TriggerSound>& d);

    std::shared_ptr<eng::AudioClip> m_Sound;

    void OnTriggerEnter(eng::Collider& other) override;

    // Whether `other` belongs to the player; the volume's own collider is switched off when it does.
    static bool ConsumeIfPlayer(eng::Component& volume, const eng::Collider& other);

protected:
    void PlaySound() const;
};
