/*
 * Simulates a damped spring and writes the result to a transform. Forces enter through AddForce,
 * either at once or as shares in a queue from which StepPhysics takes one entry per step.
 * StepPhysics advances m_Position and m_Velocity; StepFrame then eases m_LerpedPosition towards
 * m_Position and applies it according to m_Type.
 */
#include "game/core/Spring.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/MATH_UTILS.h"

namespace Tavrin {

Spring::Spring(Type type, eng::Transform* transform, eng::Vector3 restVector)
    : m_Type(type), m_Transform(transform), m_RestPosition(restVector) {}

void Spring::Adjust(eng::Vector3 stiffness, eng::Vector3 damping) {
    m_Stiffness = stiffness;
    m_Damping = damping;
}

// Moves the position right away as well as the velocity, so the kick shows before the next
// StepPhysics.
void Spring::ApplyImpulse(eng::Vector3 force) {
    m_Velocity += force;
    m_Position = MATH_UTILS::GetNaNSafeVector3((m_Position + m_Velocity) * Scale);
}

void Spring::AddForce(eng::Vector3 forceVector) {
    ApplyImpulse(forceVector);
}

void Spring::AddForce(eng::Vector3 forceVector, int distribution) {
    if (distribution < 2)
        ApplyImpulse(forceVector);
    else
        AddDistributedForce(forceVector, distribution);
}

// A force of 10 over 5 steps gives a share of 2: one is applied now and four go into slots 0 to 3.
// Shares add to what earlier forces left there, and the maximum keeps a longer tail that is
// already queued.
void Spring::AddDistributedForce(eng::Vector3 force, int distribution) {
    const int n = std::clamp(distribution, 1, kQueueLength);
    const eng::Vector3 share = force / static_cast<float>(n);
    ApplyImpulse(share);
    for (int i = 0; i < n - 1; ++i) m_DistributedForce[static_cast<size_t>(i)] += share;
    m_QueueUsed = std::max(m_QueueUsed, n - 1);
}

// m_LerpedPosition is left alone, so Position() returns the old value until StepFrame runs. Rest
// position, stiffness and damping stay too.
void Spring::Reset() {
    m_Position = eng::Vector3(0);
    m_Velocity = eng::Vector3(0);
    m_DistributedForce.fill(eng::Vector3(0));
    m_QueueUsed = 0;
}

void Spring::StepPhysics() {
    if (m_QueueUsed > 0) {
        const eng::Vector3 next = m_DistributedForce[0];
        if (glm::length(next) >= kEmptyForce) ApplyImpulse(next);
        // The whole filled front moves up, also past an entry that cancelled out to nothing, so that
        // nothing behind it is left waiting.
        for (int i = 0; i < m_QueueUsed - 1; ++i)
            m_DistributedForce[static_cast<size_t>(i)] = m_DistributedForce[static_cast<size_t>(i) + 1];
        // The freed slot must be zero again, because AddDistributedForce adds to slots instead of
        // overwriting them.
        m_DistributedForce[static_cast<size_t>(m_QueueUsed) - 1] = eng::Vector3(0);
        --m_QueueUsed;
    }
    // No time step enters here, so stiffness and damping are per step and the motion depends on
    // the physics rate. With stiffness 0.1, damping 0.25, rest 0, Scale 1 and a resting spring at
    // 1, the velocity becomes -0.1, then -0.075, and the position 0.925.
    m_Velocity += (m_RestPosition - m_Position) * m_Stiffness;
    m_Velocity *= eng::Vector3(1) - m_Damping;
    m_Position = MATH_UTILS::GetNaNSafeVector3((m_Position + m_Velocity) * Scale);
}

void Spring::StepFrame() {
    if (LerpSpeed > 0) {
        // The cap at 1 keeps a long frame from overshooting the target: speed 10 and a frame of
        // 0.02 s give 0.2, a frame of 0.5 s gives 1.
        const float t = std::min(1.0f, eng::Time::Delta() * LerpSpeed);
        m_LerpedPosition = m_LerpedPosition + (m_Position - m_LerpedPosition) * std::max(0.0f, t);
    } else {
        m_LerpedPosition = m_Position;
    }
    eng::Transform* t = m_Transform.get();
    if (!t) return;
    switch (m_Type) {
        case Type::DontUpdate:
            break;
        case Type::OverrideLocalPosition:
            t->SetLocalPosition(m_LerpedPosition);
            break;
        case Type::AddToLocalPosition:
            // Adds the full offset to whatever is there, so offsets pile up over frames unless the
            // base position is written anew before each call.
            t->SetLocalPosition(t->LocalPosition() + m_LerpedPosition);
            break;
        case Type::OverrideLocalRotation:
            t->SetLocalEulerAngles(m_LerpedPosition);
            break;
        case Type::AddToLocalRotation:
            t->SetLocalEulerAngles(t->LocalEulerAngles() + m_LerpedPosition);
            break;
    }
}

}  // namespace Tavrin
