#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// Where new particles start and which way they fly (in the object's space, forward is +z).
enum class ParticleShape { Cone = 0, Sphere = 1, Box = 2 };
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<std::string_view, ParticleShape> names[] = {
        {"cone", ParticleShape::Cone}, {"sphere", ParticleShape::Sphere}, {"box", ParticleShape::Box}};
};

// Billboards face the camera; stretched particles are drawn along their velocity (sparks, drops).
enum class ParticleRenderMode { Billboard = 0, Stretched = 1 };
template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr std::pair<std::string_view, ParticleRenderMode> names[] = {
        {"billboard", ParticleRenderMode::Billboard}, {"stretched", ParticleRenderMode::Stretched}};
};

// `count` particles at `time` seconds into every cycle.
struct ParticleBurst {
    static void Describe(TypeBuilder<ParticleBurst>& d);
    float time = 0;
    int count = 0;
};

// Particles simulated in the animation phase on game time (headless too) and drawn as camera-facing
// or velocity-stretched quads, alpha blended or additive. The pool is sized once to maxParticles:
// a steady frame allocates nothing, and emission past the budget is dropped.
class ParticleSystem : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& d);
    ParticleSystem() = default;
    // A copy carries the settings, not the live particles or the play state.
    ParticleSystem(const ParticleSystem& other);

    static constexpr int kMostParticles = 100000;  // per system, whatever the data asks

    // Emission.
    float duration = 5;  // one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    bool prewarm = false;  // a looping system starts as if it had run a whole cycle (dust, embers)
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSpeedMultiplier = 1;
    float startSize = 1;
    // Random spread of each start value, as a fraction of it (0.25: from 75 % to 125 %).
    float lifetimeVariation = 0;
    float speedVariation = 0;
    float sizeVariation = 0;
    Color startColor = Color::White();
    float emissionRate = 10;  // per second
    int burstCount = 0;       // emitted at the start of every cycle
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone (and box) half-angle of the directions, degrees
    float shapeRadius = 0;  // cone: emission disc radius; sphere: the ball's radius, metres
    Vector3 boxSize{1, 1, 1};
    bool worldSpace = true;  // particles stay where they were emitted when the object moves

    // Over the lifetime.
    float gravity = 0;            // multiples of 9.81 m/s² downward
    float drag = 0;               // share of the speed lost per second
    float endSizeMultiplier = 1;  // size at the end of a life, times the start size (no size keys)
    // Size multipliers and colours spread evenly over the life (first at birth, last at death);
    // colours multiply the start colour. Empty: endSizeMultiplier, and the start colour throughout.
    std::vector<float> sizeOverLifetime;
    std::vector<Color> colorOverLifetime;
    bool fadeOut = true;  // alpha goes to 0 over the life
    bool randomRotation = false;
    float rotationSpeed = 0;  // degrees per second, either way at random

    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1;        // stretched: length is the size times this...
    float velocityScale = 0.04f;  // ...plus the speed times this (seconds)
    bool additive = false;
    // Shaded by the scene's lights at each particle (dust and smoke show only where light falls);
    // off: drawn in their own colour (flames, sparks, flashes).
    bool lit = false;
    std::shared_ptr<Texture> texture;  // null: a soft round spot
    // Flipbook: the texture is a grid of frames, left to right, top row first.
    int flipbookColumns = 1, flipbookRows = 1;
    int flipbookFrames = 0;  // frames in use (0: the whole grid)
    float flipbookFps = 0;   // 0: the frames play once over each particle's life
    bool flipbookRandomStart = false;

    // Collision: one ray per particle and step against the world's colliders.
    bool collision = false;
    int collisionMask = -1;
    float bounce = 0.3f;          // speed kept off a surface
    float collisionLifeLoss = 0;  // share of the lifetime a hit takes (1: the particle dies)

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
    size_t PoolCapacity() const { return m_Particles.capacity(); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        float rotation = 0, spin = 0;  // radians, radians per second
        float seed = 0;                // 0..1, fixed for the life (flipbook start)
        Color color;
    };
    const std::vector<Particle>& Particles() const { return m_Particles; }

    // The flipbook grid as it will be drawn: 1x1 when there is no texture to cut (one warning).
    int FlipbookColumns() const;
    int FlipbookRows() const;
    int FlipbookFrameCount() const;
    // The frame a particle shows now.
    int FrameOf(const Particle& p) const;
    // Size multiplier and colour of a particle at `t` (0 birth .. 1 death), fade included.
    float SizeAt(float t) const;
    Color ColorAt(const Particle& p, float t) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Render side: one step of the simulation.
    void Simulate(float dt);
    // A sphere around every live particle as drawn (sizes and stretching included), in the world;
    // false when there are none. Kept by Simulate and Emit.
    bool WorldBounds(Vector3& centre, float& radius) const;

private:
    void EmitOne();
    float NextRandom();
    float Vary(float value, float variation);
    void PlaySelf();
    void EnsurePool();
    void Collide(Particle& p, Vector3 from);

    void Grow(const Particle& p, bool first);

    std::vector<Particle> m_Particles;
    Vector3 m_BoundsMin{0}, m_BoundsMax{0};  // of the particles' positions, in simulation space
    float m_BoundsPad = 0;                   // the largest half size or stretch seen
    bool m_Playing = false;
    float m_Time = 0;   // within the current cycle, after the delay
    float m_Delay = 0;  // left before emission starts
    float m_EmitCarry = 0;
    bool m_BurstDone = false;
    mutable bool m_WarnedFlipbook = false;
    std::uint64_t m_Rng = 0;
};

}  // namespace eng
