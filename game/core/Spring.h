#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/SpringForce.h"

namespace Tavrin {

// A damped spring that moves cameras, arms and weapons. The owner calls StepPhysics once per physics
// step and StepFrame once per frame; neither allocates.
class Spring {
public:
    enum class Type : std::int32_t {
        DontUpdate = 0,
        OverrideLocalPosition = 1,
        AddToLocalPosition = 2,
        OverrideLocalRotation = 3,
        AddToLocalRotation = 4,
    };

    struct Data {
        eng::Vector3 Stiffness{0};
        eng::Vector3 Damping{0};

        static Data Default() { return {eng::Vector3(0.1f), eng::Vector3(0.25f)}; }

        static void Describe(eng::TypeBuilder<Data>& d) {
            d.Field("Stiffness", &Data::Stiffness);
            d.Field("Damping", &Data::Damping);
        }
    };

    static constexpr int kQueueLength = 100;
    // Queued impulses shorter than this are dropped rather than applied.
    static constexpr float kEmptyForce = 0.00001f;

    Spring() : Spring(Type::DontUpdate, nullptr, eng::Vector3(0)) {}
    Spring(Type type, eng::Transform* transform, eng::Vector3 restVector);

    void Adjust(eng::Vector3 stiffness, eng::Vector3 damping);
    void Adjust(const Data& data) { Adjust(data.Stiffness, data.Damping); }

    void AddForce(eng::Vector3 forceVector);
    // Applied at once if `distribution` is below 2, otherwise spread.
    void AddForce(eng::Vector3 forceVector, int distribution);
    void AddForce(const SpringForce& force) { AddForce(force.Force, force.Distribution); }
    // A share of force / n now and one in each of the next n - 1 physics steps (n clamped to 1..100).
    void AddDistributedForce(eng::Vector3 force, int distribution);

    void Reset();
    void StepPhysics();
    void StepFrame();

    eng::Vector3 Position() const { return m_LerpedPosition; }

    float Scale = 1;
    float LerpSpeed = 0;

    // Read access for owners and tests.
    eng::Vector3 SimulatedPosition() const { return m_Position; }
    eng::Vector3 Velocity() const { return m_Velocity; }
    eng::Vector3 RestPosition() const { return m_RestPosition; }
    void SetRestPosition(eng::Vector3 rest) { m_RestPosition = rest; }
    Type GetType() const { return m_Type; }
    eng::Vector3 QueuedForce(int index) const { return m_DistributedForce[static_cast<size_t>(index)]; }

private:
    void ApplyImpulse(eng::Vector3 force);

    eng::Vector3 m_Stiffness{0};
    eng::Vector3 m_Damping{0};
    Type m_Type;
    eng::Ref<eng::Transform> m_Transform;
    eng::Vector3 m_Position{0};
    eng::Vector3 m_LerpedPosition{0};
    eng::Vector3 m_RestPosition{0};
    eng::Vector3 m_Velocity{0};
    std::array<eng::Vector3, kQueueLength> m_DistributedForce{};
    // Entries from this index on are all zero, so a step only moves the front.
    int m_QueueUsed = 0;
};

}  // namespace Tavrin
