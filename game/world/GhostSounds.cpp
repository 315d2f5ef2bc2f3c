/*
 * Each late update reads the name of the animator's current state on layer 0, and a change of name
 * goes to Entered, which plays the cry for the new state and starts or stops the running loop. The
 * same pass times the idle breaths and turns the agent's speed into footsteps. Hurt comes from
 * outside through its registered name and shares m_State with that pass, so it knows the state
 * last seen there.
 */
#include "game/world/GhostSounds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavAgent.h"

using Tavrin::ItemSelection;

// The last seen state, the timers and the walked distance are left out and start from their
// defaults. A new serialized field has to be added to this list, or copies lose its value.
GhostSounds::GhostSounds(const GhostSounds& o)
    : eng::Component(o),
      m_Animator(o.m_Animator),
      m_Agent(o.m_Agent),
      m_AudioSource(o.m_AudioSource),
      m_RunLoop(o.m_RunLoop),
      m_BreathAudio(o.m_BreathAudio),
      m_BreathInterval(o.m_BreathInterval),
      m_ScreamAudio(o.m_ScreamAudio),
      m_AttackAudio(o.m_AttackAudio),
      m_HurtAudio(o.m_HurtAudio),
      m_TimeBetweenHurts(o.m_TimeBetweenHurts),
      m_DeathAudio(o.m_DeathAudio),
      m_FootstepAudio(o.m_FootstepAudio),
      m_StepLength(o.m_StepLength) {}

void GhostSounds::Describe(eng::TypeBuilder<GhostSounds>& d) {
    d.Field("m_Animator", &GhostSounds::m_Animator);
    d.Field("m_Agent", &GhostSounds::m_Agent);
    d.Field("m_AudioSource", &GhostSounds::m_AudioSource);
    d.Field("m_RunLoop", &GhostSounds::m_RunLoop);
    d.Field("m_BreathAudio", &GhostSounds::m_BreathAudio);
    d.Field("m_BreathInterval", &GhostSounds::m_BreathInterval);
    d.Field("m_ScreamAudio", &GhostSounds::m_ScreamAudio);
    d.Field("m_AttackAudio", &GhostSounds::m_AttackAudio);
    d.Field("m_HurtAudio", &GhostSounds::m_HurtAudio);
    d.Field("m_TimeBetweenHurts", &GhostSounds::m_TimeBetweenHurts);
    d.Field("m_DeathAudio", &GhostSounds::m_DeathAudio);
    d.Field("m_FootstepAudio", &GhostSounds::m_FootstepAudio);
    d.Field("m_StepLength", &GhostSounds::m_StepLength);
    d.Method("Hurt", &GhostSounds::Hurt);
}

// Only references still empty are filled from the own object, so ones set beforehand win;
// m_RunLoop has no such fallback and may stay null.
void GhostSounds::OnStart() {
    if (!m_Animator) m_Animator = gameObject().GetComponent<eng::Animator>();
    if (!m_Agent) m_Agent = gameObject().GetComponent<eng::NavAgent>();
    if (!m_AudioSource) m_AudioSource = gameObject().GetComponent<eng::AudioSource>();
    m_NextBreath = eng::Time::Now() + m_BreathInterval * 0.5f;
}

// Hits inside the waiting time are dropped without extending it: with 0.3 s, a hit at 10.0 sounds,
// one at 10.2 is silent and one at 10.4 sounds again.
void GhostSounds::Hurt() {
    const float now = eng::Time::Now();
    if (now < m_NextHurt || m_State == "death") return;
    m_NextHurt = now + m_TimeBetweenHurts;
    m_HurtAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
}

void GhostSounds::OnLateUpdate() {
    const eng::Animator* animator = m_Animator.get();
    if (!animator) return;
    const std::string state = animator->GetCurrentStateName(0);
    if (state != m_State) Entered(state);
    const float now = eng::Time::Now();
    if (state == "idle" && now >= m_NextBreath) {
        m_BreathAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
        m_NextBreath = now + m_BreathInterval;
    }
    // Steps only while it walks: the running loop has its own.
    const eng::NavAgent* agent = m_Agent.get();
    // Distance is speed times frame time, so the step rate follows the pace: at 1.5 m/s and 0.9 m
    // per step, one sounds about every 0.6 s.
    if (agent && state != "run" && state != "death") {
        m_Walked += glm::length(agent->Velocity()) * eng::Time::Delta();
        if (m_Walked >= m_StepLength) {
            m_Walked = 0;
            m_FootstepAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
        }
    }
}

void GhostSounds::Entered(const std::string& state) {
    m_State = state;
    eng::AudioSource* loop = m_RunLoop.get();
    // Any state but run ends the loop, so it can't carry on under the attack or death cry.
    if (loop && state != "run" && loop->IsPlaying()) loop->Stop();
    eng::AudioSource* voice = m_AudioSource.get();
    if (state == "run") {
        m_ScreamAudio.Play(ItemSelection::Method::RandomExcludeLast, voice, 1);
        if (loop && !loop->IsPlaying()) loop->Play();
    } else if (state == "attack") {
        m_AttackAudio.Play(ItemSelection::Method::RandomExcludeLast, voice, 1);
    } else if (state == "death") {
        m_DeathAudio.Play(ItemSelection::Method::RandomExcludeLast, voice, 1);
    } else if (state == "idle") {
        // Brings the next breath to at most a second away but never delays it: with 14 planned,
        // entering idle at 11 makes it 12.
        m_NextBreath = std::min(m_NextBreath, eng::Time::Now() + 1);
    }
}

ENG_REGISTER_TYPE(GhostSounds, "GhostSounds");
