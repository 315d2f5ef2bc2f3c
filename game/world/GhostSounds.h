#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"

namespace eng {
class Animator;
class AudioSource;
class NavAgent;
template <class T>
class TypeBuilder;
}  // namespace eng

// The ghost's voice and steps, read off its state machine and its motion: breathing while idle, a
// scream and a running loop when the chase starts, the attack cry, the death cry, footsteps while it
// walks; "Hurt" is for the hit boxes' damage events.
class GhostSounds : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<GhostSounds>& d);

    GhostSounds() = default;
    // What is playing is not copied.
    GhostSounds(const GhostSounds& other);

    eng::Ref<eng::Animator> m_Animator;
    eng::Ref<eng::NavAgent> m_Agent;
    eng::Ref<eng::AudioSource> m_AudioSource;  // one-shots, positional
    eng::Ref<eng::AudioSource> m_RunLoop;      // its own clip, looping, while it chases
    Tavrin::SoundPlayer m_BreathAudio;
    float m_BreathInterval = 4;
    Tavrin::SoundPlayer m_ScreamAudio;
    Tavrin::SoundPlayer m_AttackAudio;
    Tavrin::SoundPlayer m_HurtAudio;
    float m_TimeBetweenHurts = 0.3f;
    Tavrin::SoundPlayer m_DeathAudio;
    Tavrin::SoundPlayer m_FootstepAudio;
    float m_StepLength = 0.9f;  // metres walked per footstep

    void Hurt();

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Entered(const std::string& state);

    std::string m_State;
    float m_NextBreath = 0;
    float m_NextHurt = 0;
    float m_Walked = 0;
};
