#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// Billboard particles emitted in a cone along the object's forward. Simulated in the animation
// phase on game time (headless too), drawn facing the camera, alpha blended or additive.
class ParticleSystem : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& d);
    ParticleSystem() = default;
    // A copy carries the settings, not the live particles or the play state.
    ParticleSystem(const ParticleSystem& other);

    // Settings.
    float duration = 5;  // one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSpeedMultiplier = 1;
    float startSize = 1;
    float endSizeMultiplier = 1;  // size at the end of a particle's life, times its start size
    Color startColor = Color::White();
    bool fadeOut = true;      // alpha goes to 0 over the life
    float emissionRate = 10;  // per second
    int burstCount = 0;       // emitted at the start of every cycle
    float gravity = 0;        // multiples of 9.81 m/s² downward
    float shapeAngle = 25;    // cone half-angle, degrees
    float shapeRadius = 0;    // emission disc radius, metres
    bool worldSpace = true;   // particles stay where they were emitted when the object moves
    int maxParticles = 1000;
    bool additive = false;
    std::shared_ptr<Texture> texture;  // null: a soft round spot

    // Children's systems are played and stopped too unless told otherwise.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return m_Playing; }
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    float Time() const { return m_Time; }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return m_Particles; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Render side: one step of the simulation.
    void Simulate(float dt);

private:
    void EmitOne();
    float NextRandom();
    void PlaySelf();

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    float m_Time = 0;   // within the current cycle, after the delay
    float m_Delay = 0;  // left before emission starts
    float m_EmitCarry = 0;
    bool m_BurstDone = false;
    std::uint64_t m_Rng = 0;
};

}  // namespace eng
