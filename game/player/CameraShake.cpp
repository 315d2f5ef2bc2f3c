/*
 * Runs one timed shake as a stream of small pushes on two springs that belong to the caller.
 * Construction draws a random sign for each axis and fixes the end time. Until that time, Update
 * works out how much of the life is spent, looks up the strength for it and has Push drive both
 * springs.
 */
#include "game/player/CameraShake.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Spring.h"

namespace Tavrin {

namespace {
// 51 draws in 100 give -1.
float RandomSign() {
    return eng::Random::Range(0, 100) <= 50 ? -1.0f : 1.0f;
}
}  // namespace

// The settings are copied, but only pointers to the springs are kept, so both must outlive the
// shake.
CameraShake::CameraShake(const CameraShakeSettings& settings, Spring& positionSpring, Spring& rotationSpring,
                         float scale)
    : m_Settings(settings),
      m_PositionSpring(&positionSpring),
      m_RotationSpring(&rotationSpring),
      m_Speed(settings.Speed),
      m_Scale(scale),
      xSign(RandomSign()),
      ySign(RandomSign()),
      zSign(RandomSign()),
      m_EndTime(eng::Time::Now() + settings.Duration) {}

bool CameraShake::IsDone() const {
    return eng::Time::Now() > m_EndTime;
}

void CameraShake::Update() {
    if (IsDone()) return;
    const float left = m_EndTime - eng::Time::Now();
    // A shake without duration is at its end at once (and must not divide by zero).
    const float life = m_Settings.Duration > 0 ? 1.0f - left / m_Settings.Duration : 1.0f;
    // With the default curve and a Duration of 2, half a second left gives a life of 0.75 and a
    // decay of about 0.16.
    const float decay = m_Settings.Decay.Evaluate(life);
    Push(*m_PositionSpring, m_Settings.PositionAmplitude, decay);
    Push(*m_RotationSpring, m_Settings.RotationAmplitude, decay);
}

void CameraShake::Push(Spring& spring, eng::Vector3 amplitude, float decay) const {
    // The phase runs backwards from the end.
    const float a = (m_EndTime - eng::Time::Now()) * m_Speed;
    const eng::Vector3 impulse(m_Scale * amplitude.x * xSign * std::sin(a),
                               m_Scale * amplitude.y * ySign * std::cos(a),
                               m_Scale * amplitude.z * zSign * std::sin(a));
    spring.AddForce(impulse * decay);
}

}  // namespace Tavrin
