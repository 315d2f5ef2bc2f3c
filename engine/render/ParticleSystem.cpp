/*
 * Runs particles on the CPU, from emission through motion and collision to the size, colour and
 * flipbook frame each one shows. Simulate is the centre: it ages, moves and compacts the pool
 * first, then, while playing, walks the emission cycle and calls Emit for bursts and the steady
 * rate. Grow widens the bounds as particles move or appear, so WorldBounds can answer without
 * walking the pool. The const queries at the end derive a particle's look from its age and leave
 * the simulation state alone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& d) {
    d.Field("time", &ParticleBurst::time);
    d.Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& d) {
    d.Field("duration", &ParticleSystem::duration);
    d.Field("loop", &ParticleSystem::loop);
    d.Field("playOnAwake", &ParticleSystem::playOnAwake);
    d.Field("prewarm", &ParticleSystem::prewarm);
    d.Field("startDelay", &ParticleSystem::startDelay);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("lifetimeVariation", &ParticleSystem::lifetimeVariation);
    d.Field("speedVariation", &ParticleSystem::speedVariation);
    d.Field("sizeVariation", &ParticleSystem::sizeVariation);
    d.Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    d.Field("startColor", &ParticleSystem::startColor);
    d.Field("fadeOut", &ParticleSystem::fadeOut);
    d.Field("emissionRate", &ParticleSystem::emissionRate);
    d.Field("burstCount", &ParticleSystem::burstCount);
    d.Field("bursts", &ParticleSystem::bursts);
    d.Field("gravity", &ParticleSystem::gravity);
    d.Field("drag", &ParticleSystem::drag);
    d.Field("shape", &ParticleSystem::shape);
    d.Field("shapeAngle", &ParticleSystem::shapeAngle);
    d.Field("shapeRadius", &ParticleSystem::shapeRadius);
    d.Field("boxSize", &ParticleSystem::boxSize);
    d.Field("worldSpace", &ParticleSystem::worldSpace);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    d.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    d.Field("randomRotation", &ParticleSystem::randomRotation);
    d.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
    d.Field("renderMode", &ParticleSystem::renderMode);
    d.Field("lengthScale", &ParticleSystem::lengthScale);
    d.Field("velocityScale", &ParticleSystem::velocityScale);
    d.Field("additive", &ParticleSystem::additive);
    d.Field("lit", &ParticleSystem::lit);
    d.Field("texture", &ParticleSystem::texture);
    d.Field("flipbookColumns", &ParticleSystem::flipbookColumns);
    d.Field("flipbookRows", &ParticleSystem::flipbookRows);
    d.Field("flipbookFrames", &ParticleSystem::flipbookFrames);
    d.Field("flipbookFps", &ParticleSystem::flipbookFps);
    d.Field("flipbookRandomStart", &ParticleSystem::flipbookRandomStart);
    d.Field("collision", &ParticleSystem::collision);
    d.Field("collisionMask", &ParticleSystem::collisionMask);
    d.Field("bounce", &ParticleSystem::bounce);
    d.Field("collisionLifeLoss", &ParticleSystem::collisionLifeLoss);
    d.Method("Play", [](ParticleSystem& p) { p.Play(); });
    d.Method("Stop", [](ParticleSystem& p) { p.Stop(); });
    d.Method("Clear", [](ParticleSystem& p) { p.Clear(); });
}
ENG_REGISTER_TYPE(ParticleSystem, "eng::ParticleSystem");

// Settings only: the copy starts with an empty pool and no play state.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      prewarm(o.prewarm),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSpeedMultiplier(o.startSpeedMultiplier),
      startSize(o.startSize),
      lifetimeVariation(o.lifetimeVariation),
      speedVariation(o.speedVariation),
      sizeVariation(o.sizeVariation),
      startColor(o.startColor),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      bursts(o.bursts),
      maxParticles(o.maxParticles),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      boxSize(o.boxSize),
      worldSpace(o.worldSpace),
      gravity(o.gravity),
      drag(o.drag),
      endSizeMultiplier(o.endSizeMultiplier),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetime(o.colorOverLifetime),
      fadeOut(o.fadeOut),
      randomRotation(o.randomRotation),
      rotationSpeed(o.rotationSpeed),
      renderMode(o.renderMode),
      lengthScale(o.lengthScale),
      velocityScale(o.velocityScale),
      additive(o.additive),
      lit(o.lit),
      texture(o.texture),
      flipbookColumns(o.flipbookColumns),
      flipbookRows(o.flipbookRows),
      flipbookFrames(o.flipbookFrames),
      flipbookFps(o.flipbookFps),
      flipbookRandomStart(o.flipbookRandomStart),
      collision(o.collision),
      collisionMask(o.collisionMask),
      bounce(o.bounce),
      collisionLifeLoss(o.collisionLifeLoss) {}

void ParticleSystem::OnCreate() {
    // Each system has its own sequence so effects never shift the game's random numbers.
    m_Rng = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(InstanceId()) * 0xBF58476D1CE4E5B9ull);
    // Zero is a fixed point of the xorshift in NextRandom: the sequence would stay at zero.
    if (m_Rng == 0) m_Rng = 1;
}

void ParticleSystem::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
    EnsurePool();
    if (playOnAwake && !m_Playing) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // A deactivated effect stops and drops its particles; enabling it again with playOnAwake restarts it.
    m_Playing = false;
    // clear() keeps the capacity, so enabling again needs no new allocation.
    m_Particles.clear();
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

// The pool grows but does not shrink here: after maxParticles is lowered the capacity stays, and
// EmitOne enforces the smaller budget.
void ParticleSystem::EnsurePool() {
    const size_t want = static_cast<size_t>(std::clamp(maxParticles, 0, kMostParticles));
    if (m_Particles.capacity() < want) m_Particles.reserve(want);
}

// A 64-bit xorshift. The top 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1)
// and 1 itself does not occur.
float ParticleSystem::NextRandom() {
    if (m_Rng == 0) m_Rng = 0x2545F4914F6CDD1Dull;  // never woken: still a usable sequence
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 7;
    m_Rng ^= m_Rng << 17;
    return static_cast<float>(m_Rng >> 40) / static_cast<float>(1ull << 24);
}

// Spreads evenly around the value: 4 with a variation of 0.25 gives 3 to 5. Without variation no
// random number is drawn, so turning one on shifts the later draws of the sequence.
float ParticleSystem::Vary(float value, float variation) {
    if (variation <= 0) return value;
    return value * (1 + Mathf::Clamp01(variation) * (2 * NextRandom() - 1));
}

// Playing again while already playing changes nothing; after a stop the cycle restarts from zero,
// and particles still alive are kept.
void ParticleSystem::PlaySelf() {
    if (m_Playing) return;
    // Set before the prewarm below, because Simulate returns ahead of emission when the system is
    // not playing.
    m_Playing = true;
    m_Time = 0;
    m_Delay = std::max(0.0f, startDelay);
    m_EmitCarry = 0;
    m_BurstDone = false;
    if (prewarm && loop) {
        // A cycle (or a life, if longer) in steps of a frame, so collisions and drag play out.
        const float span = std::min(std::max(duration, startLifetime * (1 + lifetimeVariation)), 30.0f);
        // Prewarm drops the start delay, which would otherwise use up part of the warmed span.
        m_Delay = 0;
        // A duration of 5 s with lives of up to 10 s runs about 300 steps; the 30 s cap holds it
        // to about 900.
        for (float t = 0; t < span; t += 1.0f / 30) Simulate(1.0f / 30);
    }
}

namespace {
// A system without an owner has no hierarchy to search, so it is handled alone. In the other
// branch self gets no call of its own and is reached through the search result.
template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren || !self.HasOwner()) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self.gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(*this, withChildren, [clear](ParticleSystem& p) {
        p.m_Playing = false;
        if (clear) p.m_Particles.clear();
    });
}

// Leaves the play state alone, so a playing system goes on emitting into the emptied pool.
void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Checked on each call, so a raised maxParticles takes effect and a system that was never
    // enabled can emit too.
    EnsurePool();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_Particles.size()) >= std::clamp(maxParticles, 0, kMostParticles)) return;
    Particle p;
    // Directions in a cone around +z, uniform over the cap; the sphere sends them every way.
    const float phi = NextRandom() * 2 * Mathf::PI;
    const float half =
        shape == ParticleShape::Sphere ? Mathf::PI : Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Equal steps in the cosine cover equal areas of the sphere, where equal steps in the angle
    // would crowd the axis. At 25 degrees cosT runs from 1 down to about 0.906; at 180 it reaches
    // -1.
    const float cosT = 1 - NextRandom() * (1 - std::cos(half));
    // Rounding can push the difference slightly below zero, and the square root would then be NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    Vector3 dir(std::cos(phi) * sinT, std::sin(phi) * sinT, cosT);
    Vector3 start(0);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area. Sharing phi with the direction
            // makes particles lean outward from where they start.
            const float rr = shapeRadius * std::sqrt(NextRandom());
            start = Vector3(std::cos(phi) * rr, std::sin(phi) * rr, 0);
            break;
        }
        case ParticleShape::Sphere:
            start = dir * (shapeRadius * std::cbrt(NextRandom()));  // evenly through the ball
            break;
        case ParticleShape::Box:
            start = Vector3(NextRandom() - 0.5f, NextRandom() - 0.5f, NextRandom() - 0.5f) * boxSize;
            break;
    }
    const float speed = Vary(startSpeed * startSpeedMultiplier, speedVariation);
    // Local particles stay in the object's space here; WorldBounds and Collide apply the transform
    // when they need it.
    if (worldSpace && HasOwner()) {
        const Transform& t = transform();
        start = t.TransformPoint(start);
        dir = t.TransformDirection(dir);
    }
    p.position = start;
    p.velocity = dir * speed;
    // The floor keeps the lifetime above zero, since FrameOf divides the age by it.
    p.lifetime = std::max(1e-3f, Vary(startLifetime, lifetimeVariation));
    p.size = Vary(startSize, sizeVariation);
    p.color = startColor;
    p.seed = NextRandom();
    if (randomRotation) p.rotation = NextRandom() * 2 * Mathf::PI;
    if (rotationSpeed != 0) p.spin = rotationSpeed * Mathf::Deg2Rad * (NextRandom() < 0.5f ? -1.0f : 1.0f);
    // Must come before push_back: an empty pool tells Grow to start the bounds afresh instead of
    // widening those of particles long gone.
    Grow(p, m_Particles.empty());
    m_Particles.push_back(p);  // within the reserved pool: no allocation
}

// The pad is a running maximum over the particles seen since the last `first`, kept apart from the
// box because the box holds positions alone.
void ParticleSystem::Grow(const Particle& p, bool first) {
    if (first) {
        m_BoundsMin = m_BoundsMax = p.position;
        m_BoundsPad = 0;
    }
    m_BoundsMin = glm::min(m_BoundsMin, p.position);
    m_BoundsMax = glm::max(m_BoundsMax, p.position);
    const float stretch =
        renderMode == ParticleRenderMode::Stretched
            ? p.size * std::max(1.0f, lengthScale) + glm::length(p.velocity) * std::abs(velocityScale)
            : 0.0f;
    // Takes the largest size the particle can reach over its life, so the bounds need not follow
    // the size curve.
    const float grow = sizeOverLifetime.empty()
                           ? std::max(1.0f, endSizeMultiplier)
                           : *std::max_element(sizeOverLifetime.begin(), sizeOverLifetime.end());
    // 0.75 is a little more than half the diagonal of a unit square (0.707), so a square of side
    // p.size stays inside at any spin. A size of 2 that does not grow pads by 1.5.
    m_BoundsPad = std::max(m_BoundsPad, std::abs(p.size) * std::max(grow, 1.0f) * 0.75f + stretch);
}

bool ParticleSystem::WorldBounds(Vector3& centre, float& radius) const {
    if (m_Particles.empty()) return false;
    centre = (m_BoundsMin + m_BoundsMax) * 0.5f;
    // Half the box's diagonal plus the pad: a box of 6 by 8 by 0 with a pad of 1.5 gives a radius
    // of 6.5.
    radius = glm::length(m_BoundsMax - m_BoundsMin) * 0.5f + m_BoundsPad;
    if (!worldSpace && HasOwner()) {
        const Matrix4 m = transform().LocalToWorld();
        centre = Vector3(m * Vector4(centre, 1));
        // The longest axis of the matrix scales the radius, so a non-uniform scale still leaves
        // the particles inside the sphere.
        radius *=
            std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    }
    return true;
}

// Tests the path of this step from `from` to p.position; on a hit the particle is put back at the
// surface and the rest of its movement is dropped.
void ParticleSystem::Collide(Particle& p, Vector3 from) {
    // Local particles are tested in the world and brought back.
    const bool local = !worldSpace && HasOwner();
    const Vector3 a = local ? transform().TransformPoint(from) : from;
    const Vector3 b = local ? transform().TransformPoint(p.position) : p.position;
    RayHit hit;
    if (!Physics::Linecast(a, b, &hit, collisionMask, TriggerMode::Ignore)) return;
    Vector3 v = local ? transform().TransformDirection(p.velocity) : p.velocity;
    const Vector3 n = hit.normal;
    // Mirrors the velocity about the normal, then scales all of it, so sliding speed is lost as
    // well. (3, -4, 0) on a floor with bounce 0.3 becomes (0.9, 1.2, 0).
    v = (v - 2 * glm::dot(v, n) * n) * Mathf::Clamp01(bounce);
    // Just off the surface, so the next step's ray does not start inside it.
    Vector3 at = hit.point + n * 0.005f;
    if (local) {
        at = transform().InverseTransformPoint(at);
        v = transform().InverseTransformDirection(v);
    }
    p.position = at;
    p.velocity = v;
    // The loss is charged as age, so Simulate checks the age again after this call.
    p.age += p.lifetime * std::max(0.0f, collisionLifeLoss);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what lives.
    Vector3 g(0, -9.81f * gravity, 0);
    // Local particles move in the object's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (!worldSpace && HasOwner()) g = transform().InverseTransformDirection(g);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero makes a long step stop
    // the particle rather than throw it backwards.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    // Survivors are written to the front in their old order; w is both the next free slot and the
    // count, and w == 0 restarts the bounds for this step.
    size_t w = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        const Vector3 from = p.position;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        if (collision && dt > 0) {
            Collide(p, from);
            if (p.age >= p.lifetime) continue;
        }
        Grow(p, w == 0);
        m_Particles[w++] = p;
    }
    m_Particles.resize(w);
    // Stopped systems leave here, after their remaining particles have aged and moved.
    if (!m_Playing) return;

    if (m_Delay > 0) {
        m_Delay -= dt;
        if (m_Delay > 0) return;
        // What overshoots the delay goes to emission: 0.1 s left and a step of 0.25 s emit for
        // 0.15 s.
        dt = -m_Delay;
        m_Delay = 0;
    }
    // A duration of zero would leave the loop below with steps that never use up dt.
    const float cycle = std::max(duration, 1e-3f);
    while (dt > 0 && m_Playing) {
        if (!m_BurstDone) {
            Emit(burstCount);
            m_BurstDone = true;
        }
        // Stops at the end of the cycle, so one long dt can cross several: at 4.9 of 5 s, a dt of
        // 0.25 splits into 0.1 and 0.15.
        const float step = std::min(dt, cycle - m_Time);
        // Timed bursts whose moment falls in this step (the first step of a cycle includes its start).
        for (const ParticleBurst& b : bursts) {
            // A time at or past the end is pulled just inside the cycle, so that burst still
            // fires. The half-open test below keeps a burst on a step's boundary from firing
            // twice.
            const float at = Mathf::Clamp(b.time, 0.0f, cycle * 0.9999f);
            if (at >= m_Time && at < m_Time + step) Emit(b.count);
        }
        // Fractions of a particle carry over to later steps and cycles: 25 per second in steps of
        // 0.1 s emits 2, then 3. Without the carry, low rates at short steps would emit nothing.
        m_EmitCarry += std::max(0.0f, emissionRate) * step;
        const int n = static_cast<int>(m_EmitCarry);
        m_EmitCarry -= n;
        Emit(n);
        m_Time += step;
        dt -= step;
        // The small tolerance accepts a sum of steps that rounding left just short of the end.
        if (m_Time >= cycle - 1e-6f) {
            if (loop) {
                m_Time = 0;
                m_BurstDone = false;
            } else {
                m_Playing = false;
            }
        }
    }
}

// One frame means one column, so the whole texture is shown rather than a single cell of it.
int ParticleSystem::FlipbookColumns() const {
    return FlipbookFrameCount() > 1 ? std::clamp(flipbookColumns, 1, 64) : 1;
}
int ParticleSystem::FlipbookRows() const {
    return FlipbookFrameCount() > 1 ? std::clamp(flipbookRows, 1, 64) : 1;
}

int ParticleSystem::FlipbookFrameCount() const {
    const int grid = std::clamp(flipbookColumns, 1, 64) * std::clamp(flipbookRows, 1, 64);
    if (grid <= 1) return 1;
    if (!texture) {
        // Cutting the plain spot into frames would draw slivers of it: one frame, said once.
        if (!m_WarnedFlipbook) {
            m_WarnedFlipbook = true;
            Log::Warning("ParticleSystem {}: a {}x{} flipbook without a texture; drawn as one frame",
                         HasOwner() ? gameObject().Name() : std::string("(detached)"), flipbookColumns,
                         flipbookRows);
        }
        return 1;
    }
    // A 4x4 grid with 10 frames asked uses 10; asking for 20 gives the 16 there are.
    return flipbookFrames > 0 ? std::min(flipbookFrames, grid) : grid;
}

int ParticleSystem::FrameOf(const Particle& p) const {
    const int n = FlipbookFrameCount();
    if (n <= 1) return 0;
    const float start = flipbookRandomStart ? p.seed * static_cast<float>(n) : 0.0f;
    if (flipbookFps > 0) {
        const int f = static_cast<int>(std::floor(p.age * flipbookFps + start));
        // The double modulo keeps the result in 0..n-1 even for a negative f. At 10 fps with 8
        // frames, an age of 1.25 s gives f = 12 and shows frame 4.
        return ((f % n) + n) % n;
    }
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    // At t = 1 the product equals n, hence the limit to n - 1. With 8 frames, t = 0.5 and a start
    // of 6, 4 + 6 wraps to frame 2.
    return (std::min(n - 1, static_cast<int>(t * static_cast<float>(n))) + static_cast<int>(start)) % n;
}

namespace {
// Evenly spaced keys: the first at 0, the last at 1.
template <class T, class L>
T Sample(const std::vector<T>& keys, float t, L lerp) {
    // Callers rule out empty keys; a single key must leave here, because size() - 2 below would
    // wrap around.
    if (keys.size() == 1) return keys[0];
    const float x = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
    // The limit keeps i + 1 valid at t = 1. With three keys, t = 0.75 gives x = 1.5: halfway
    // between the second and the third.
    const size_t i = std::min(keys.size() - 2, static_cast<size_t>(x));
    return lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}
}  // namespace

float ParticleSystem::SizeAt(float t) const {
    if (sizeOverLifetime.empty()) return Mathf::LerpUnclamped(1, endSizeMultiplier, Mathf::Clamp01(t));
    return Sample(sizeOverLifetime, t, [](float a, float b, float k) { return a + (b - a) * k; });
}

Color ParticleSystem::ColorAt(const Particle& p, float t) const {
    Color c = p.color;
    if (!colorOverLifetime.empty()) {
        const Color k = Sample(colorOverLifetime, t, [](Color a, Color b, float s) {
            return Color{a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s,
                         a.a + (b.a - a.a) * s};
        });
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    // The fade comes on top of the keys: alpha 0.8 with a key of 0.5 at t = 0.25 ends at 0.3.
    if (fadeOut) c.a *= 1 - Mathf::Clamp01(t);
    return c;
}

}  // namespace eng
